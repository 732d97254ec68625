#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The inconsistency texts kept in NUVRA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS:
// stored in Portuguese, whatever the session's language, so every
// workstation and the host read the same rows; shown in the session's
// language. Each is one catalogue text, %1... its values. Code that stores
// one of these builds it from the constant here, so a new stored text is
// known to shownText. QtCore only.
namespace nuvra::planners {

namespace guardados {
inline constexpr char pedidoOutraEmpresa[] = QT_TRANSLATE_NOOP("StoredTexts", "O pedido não é da empresa selecionada.");
// %1 the manifest's number
inline constexpr char pedidoVinculado[] = QT_TRANSLATE_NOOP("StoredTexts", "O pedido já está vinculado ao romaneio %1.");
inline constexpr char pedidoCancelado[] = QT_TRANSLATE_NOOP("StoredTexts", "O pedido está cancelado ou reprovado.");
inline constexpr char veiculoNaoCadastrado[] = QT_TRANSLATE_NOOP("StoredTexts", "Veículo não cadastrado.");
// %1 the order's idRoute, %2 the first route's
inline constexpr char outroIdRoute[] = QT_TRANSLATE_NOOP(
    "StoredTexts", "O pedido é do idRoute %1; todos os pedidos devem ter o mesmo idRoute (%2).");
// %1 the route's code
inline constexpr char placaNaoCadastrada[] = QT_TRANSLATE_NOOP("StoredTexts", "Placa não Cadastrada para a Rota: %1");
inline constexpr char semCategoriaViagem[] =
    QT_TRANSLATE_NOOP("StoredTexts", "Não foi configurado a Categoria de Viagem no Parametros de Vendas.");
inline constexpr char semFornecedor[] =
    QT_TRANSLATE_NOOP("StoredTexts", "Não Existe nenhuma Fornecedor vinculados a Empresa.");
} // namespace guardados

// Every constant above.
const QList<const char *> &textosGuardados();

// The stored text of a pattern; its values as QString::arg puts them.
inline QString textoGuardado(const char *padrao)
{
    return QString::fromUtf8(padrao);
}

// A stored text as the session reads it: one of ours (as it is, or its
// pattern with values) in the session's language with the same values;
// anything else (a database's own message, a text of another system) as it
// is.
QString shownText(const QString &stored);

} // namespace nuvra::planners
