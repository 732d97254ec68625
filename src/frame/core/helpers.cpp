/*
 * Small database services used across windows, each sending one short statement on the connection
 * registered as "Data_Base". Names that must be spliced into SQL are first checked by
 * isPlainIdentifier, while values travel as bound parameters. The CLAUSULA_IN helpers stage values
 * under a key in NUVRA.CLAUSULA_IN, and isStorable turns away values the server would receive
 * badly. SubstituiTexto is a plain text replace with no database work.
 */
#include "frame/core/helpers.h"

#include "frame/core/errors.h"
#include "frame/core/workstation.h"

#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"

#include <QRegularExpression>

#include <cmath>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Frame)
};
} // namespace

namespace nuvra::frame {

namespace {

db::Connection &shared()
{
    // Dereferences the alias lookup directly, so the "Data_Base" connection must exist before any
    // helper here runs.
    return *db::Connection::byAlias(QStringLiteral("Data_Base"));
}

// The years the host's dates hold; outside them the value would reach the
// server as an empty text.
bool isStorableDate(const QDate &date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

bool isStorable(const QVariant &valor)
{
    // Only floating values and dates are checked; every other type is accepted as it is.
    switch (valor.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double:
        return std::isfinite(valor.toDouble());
    case QMetaType::QDate:
        return isStorableDate(valor.toDate());
    case QMetaType::QDateTime:
        return valor.toDateTime().isValid() && isStorableDate(valor.toDateTime().date());
    default:
        return true;
    }
}

} // namespace

bool isPlainIdentifier(const QString &name, bool allowSchema)
{
    // Both patterns are built once and reused; the qualified one allows a single schema prefix, so
    // "a.b" passes and "a.b.c" does not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    static const QRegularExpression qualified(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    return (allowSchema ? qualified : plain).match(name).hasMatch();
}

QString NomeEmpresa(double empresa)
{
    // Zero or a negative code means all companies and gets the translated "<Todas>" without a
    // query; an unknown code gives empty text.
    if (empresa <= 0)
        return Tr::tr("<Todas>");
    db::Query q(shared(), QStringLiteral("select RAZAO_SOCIAL NOME from NUVRA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.bind(QStringLiteral("empresa"), empresa).exec();
    if (q.isEmpty())
        return {};
    // Only a to z change case: accented letters stay as stored.
    QString name = q.text(QStringLiteral("NOME"));
    // Subtracting 32 maps 'a' (97) to 'A' (65) and leaves every other character untouched.
    for (QChar &c : name)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return name;
}

QString UsuarioAtual()
{
    return db::Query::scalar(shared(), QStringLiteral("select session_user \"USER\"")).toString();
}

int CodigoUsuarioAtual()
{
    return db::Query::scalar(shared(), QStringLiteral("select nuvra.uid() \"CODIGO_USER\"")).toInt();
}

QVariant BuscaValor(const QString &tabela, const QString &campos, const QString &campoChave, const QString &condicao,
                    const QVariant &valorChave, const QVariantList &condicaoParametros)
{
    QString sql = QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") +
                  campoChave + QStringLiteral(" = :1");
    if (!condicao.isEmpty())
        sql += QStringLiteral("\nAND (") + condicao + u')';
    db::Query q(shared(), sql);
    // The key is bound as text under ":1", so a numeric key reaches the server as its printed
    // form; a null key stays null.
    q.bind(QStringLiteral("1"), valorChave.isNull() ? QVariant() : QVariant(valorChave.toString()));
    const QStringList names = q.parameterNames();
    qsizetype next = 0;
    // The remaining parameters take condicaoParametros in the order parameterNames lists them,
    // skipping "1"; names beyond the list are bound null, and surplus values are ignored. For
    // example, names {"1","UF"} with {"SP"} bind UF to "SP".
    for (const QString &name : names) {
        if (name == u"1")
            continue;
        const QVariant v = next < condicaoParametros.size() ? condicaoParametros.at(next) : QVariant();
        ++next;
        q.bind(name, v.isNull() ? QVariant() : QVariant(v.toString()));
    }
    q.exec();
    if (q.isEmpty())
        return QVariant();
    // Only the first column of the first row is returned; an empty result gives an invalid
    // QVariant.
    return q.value(0, 0);
}

QVariant LeConfiguracao(const QString &coluna)
{
    // The column name is spliced into the SQL, so anything but a plain name is refused with
    // SQLSTATE 42703, PostgreSQL's code for an undefined column.
    if (!isPlainIdentifier(coluna, false))
        throw db::Error(QStringLiteral("column \"%1\" does not exist").arg(coluna), QStringLiteral("42703"));
    db::Query q(shared(), QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM NUVRA.CONFIG_NUVRA"));
    q.exec();
    if (q.isEmpty())
        return QVariant();
    return q.value(coluna);
}

QVariant EmpresaAtual()
{
    return QVariant(db::Query::scalar(shared(), QStringLiteral("select pkg_nuvra.get_empresa() EMPRESA")).toInt());
}

double ProximoSequencial(const QString &sequencia)
{
    const QString name = sequencia.trimmed();
    // Built up front so a bad name and any server error, including an unknown sequence, end in the
    // same user message.
    const Failure missing(Tr::tr("Sequence %1 não existe!").arg(name));
    if (!isPlainIdentifier(name, true))
        throw missing;
    try {
        // The name travels as a bound value; the server resolves it.
        return db::Query::scalar(shared(), QStringLiteral("SELECT nextval(:nome::regclass) SEQUENCIAL"),
                                 {{QStringLiteral("nome"), name}})
            .toDouble();
    } catch (const std::exception &) {
        throw missing;
    }
}

QDateTime DataServidor()
{
    // Truncated as the host's clock is: localtimestamp(0) rounds 23:59:59.5 into the next day.
    return db::Query::scalar(shared(), QStringLiteral("SELECT date_trunc('second', localtimestamp) \"Data\""))
        .toDateTime();
}

void LimpaClausulaIn(int chave)
{
    db::Query q(shared(), QStringLiteral("DELETE FROM NUVRA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.bind(QStringLiteral("Chave"), chave).exec();
}

void InsereClausulaIn(int chave, const QList<double> &numeros)
{
    // An empty list sends no statement.
    if (numeros.isEmpty())
        return;
    // All numbers are checked before the insert, so one NaN or infinity stores none of them.
    for (double n : numeros)
        if (!std::isfinite(n))
            throw Failure(Tr::tr("Tipo de dado inválido!"));
    db::Query q;
    // The numbers travel as one numeric[] parameter, and unnest yields one row per element, all
    // under the same key.
    q.setSql(QStringLiteral("insert into nuvra.clausula_in (chave, numero)"
                            " select :CHAVE, x from unnest(cast(:NUMEROS as numeric[])) x"));
    q.bind(QStringLiteral("CHAVE"), chave);
    q.bind(QStringLiteral("NUMEROS"), db::numericArray(numeros));
    q.exec();
}

void InsereClausulaIn(int chave, const QVariant &valor)
{
    QString column;
    QVariant dados;
    // A null value maps to UnknownType and is refused; types not listed, such as LongLong, are
    // refused too.
    switch (valor.isNull() ? QMetaType::UnknownType : valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        column = QStringLiteral("NUMERO ) ");
        dados = valor;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        column = QStringLiteral("DATA )");
        dados = valor;
        break;
    case QMetaType::QString:
        column = QStringLiteral("CARACTER ) ");
        dados = valor;
        break;
    default:
        throw Failure(Tr::tr("Tipo de dado inválido!"));
    }
    // Checked after the type so a NaN, or a date outside years 1 to 9999, fails with the same
    // message rather than reaching the server.
    if (!isStorable(valor))
        throw Failure(Tr::tr("Tipo de dado inválido!"));
    db::Query q(shared(), QStringLiteral("INSERT INTO NUVRA.CLAUSULA_IN ( CHAVE , \n") + column +
                              QStringLiteral("\nVALUES ( :CHAVE , :DADOS )"));
    q.bind(QStringLiteral("CHAVE"), chave).bind(QStringLiteral("DADOS"), dados).exec();
}

QString SubstituiTexto(const QString &texto, const QString &procurado, const QString &substituto)
{
    // An empty search text would match at every position without advancing, so the text comes back
    // unchanged.
    if (procurado.isEmpty())
        return texto;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = texto.indexOf(procurado, from, Qt::CaseSensitive);
        if (at < 0) {
            out += QStringView(texto).mid(from);
            return out;
        }
        out += QStringView(texto).mid(from, at - from);
        out += substituto;
        // The search resumes after the match, so matches never overlap: "aaa" with "aa" replaced
        // by "b" gives "ba".
        from = at + procurado.size();
    }
}

} // namespace nuvra::frame
