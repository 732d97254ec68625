#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Session facts and small database services every window uses. Each runs
// one short statement on the shared connection ("Data_Base").
namespace nuvra::frame {

QString NomeEmpresa(double empresa);
QString UsuarioAtual();
int CodigoUsuarioAtual();
// Extra condition parameters are named in the condition (":2", ":UF"...) and
// bound as text, in order of appearance, from condicaoParametros.
QVariant BuscaValor(const QString &tabela, const QString &campos, const QString &campoChave,
                    const QString &condicao, const QVariant &valorChave,
                    const QVariantList &condicaoParametros = {});
QVariant LeConfiguracao(const QString &coluna);
QVariant EmpresaAtual();
double ProximoSequencial(const QString &sequencia);
QDateTime DataServidor();
void LimpaClausulaIn(int chave);
void InsereClausulaIn(int chave, const QVariant &valor);
// Stages many numbers under the key in one statement: a run of thousands
// of keys would otherwise spend its time on round trips.
void InsereClausulaIn(int chave, const QList<double> &numeros);
QString SubstituiTexto(const QString &texto, const QString &procurado, const QString &substituto);

// A plain name, optionally schema-qualified; what may stand where a
// statement needs a name rather than a value.
bool isPlainIdentifier(const QString &name, bool allowSchema);

} // namespace nuvra::frame
