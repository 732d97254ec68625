/*
 * Holds fixed-width remittance layouts for clients, products, orders, order items and vehicles.
 * Each entry gives a start, a width, a kind, a source column or literal text, and an optional
 * treatment. `RegistroRemessa` resolves each field's column once for a query and then builds one
 * record line per row with `monta`. The Roadnet client layout is derived from the client layout at
 * compile time, so the two cannot drift apart.
 */
#include "formats/pathfind/layouts.h"

#include "db/query.h"
#include "formats/text/texthelpers.h"
#include "frame/helpers.h"

#include <array>
#include <string_view>

namespace nuvra::formats {

namespace {

using C = CampoRemessa;

// `monta` never reads the start positions and only appends fields in array order. Each start must
// therefore equal the previous start plus its width: here 224 + 14 ends the record at 237
// characters. A `Literal` field's text goes out unpadded, so its length must match its width, as
// "10" does with width 2.
constexpr CampoRemessa cliente[] = {
    {1, 2, C::Literal, "10"},
    {3, 15, C::Alfa, "CODIGO_CLIENTE", C::SemAcentos},
    {18, 30, C::Alfa, "RAZAO_SOCIAL", C::SemAcentos},
    {48, 50, C::Alfa, "ENDERECO", C::SemAcentos},
    {98, 30, C::Alfa, "MUNICIPIO", C::SemAcentos},
    {128, 30, C::Alfa, "BAIRRO", C::SemAcentos},
    {158, 20, C::Alfa, "ESTADO", C::SemAcentos},
    {178, 10, C::Alfa, "CEP"},
    {188, 5, C::Alfa, "CANAL"},
    {193, 1, C::Alfa, "SITUACAO"},
    {194, 10, C::Alfa, "LATITUDE"},
    {204, 1, C::Literal, " "},
    {205, 10, C::Alfa, "LONGITUDE"},
    {215, 1, C::Literal, " "},
    {216, 4, C::Alfa, "HORA_INICIAL"},
    {220, 4, C::Alfa, "HORA_FINAL"},
    {224, 14, C::Alfa, "CNPJ"},
};

// Roadnet reads coordinates with a decimal comma; nothing else differs.
constexpr auto clienteRoadnet = [] {
    // Each entry is copied unchanged except the `LATITUDE` and `LONGITUDE` fields, so positions
    // and widths stay those of `cliente`. A null origem is compared as empty text.
    std::array<CampoRemessa, std::size(cliente)> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = cliente[i];
        const std::string_view origem = out[i].origem ? out[i].origem : "";
        if (origem == "LATITUDE" || origem == "LONGITUDE")
            out[i].tratamento = C::VirgulaDecimal;
    }
    return out;
}();

// Entries with a null origem have no column; they keep their place in the line with nothing taken
// from the query.
constexpr CampoRemessa produto[] = {
    {1, 15, C::Alfa, "CODIGO_PRODUTO"},
    {16, 10, C::Alfa, "SEQUENCIAL_LINHA"},
    {26, 60, C::Alfa, "DESCRICAO"},
    {86, 2, C::Alfa, nullptr},
    {88, 5, C::Numerico, "QUANTIDADE_CAIXA"},
    {93, 15, C::Numerico, "PESO_BRUTO"},
    {108, 15, C::Numerico, "PESO_LIQUIDO"},
    {123, 15, C::Numerico, nullptr},
    {138, 15, C::Numerico, nullptr},
    {153, 1, C::Alfa, "SITUACAO"},
};

constexpr CampoRemessa pedido[] = {
    {1, 15, C::Alfa, nullptr},
    {16, 1, C::Alfa, nullptr},
    {17, 3, C::Alfa, nullptr},
    {20, 15, C::Alfa, "CODIGO_CLIENTE"},
    {35, 1, C::Alfa, "TIPO_ENTREGA"},
    {36, 4, C::Numerico, "ANO"},
    {40, 2, C::Numerico, "MES"},
    {42, 2, C::Numerico, "DIA"},
    {44, 15, C::Numerico, "SEQUENCIAL_PEDIDO"},
    {59, 3, C::Alfa, nullptr},
    {62, 8, C::Numerico, "CODIGO_REPRESENTANTE"},
    {70, 40, C::Alfa, "NOME_REPRESENTANTE"},
    {110, 9, C::Numerico, "VALOR_TOTAL"},
};

constexpr CampoRemessa itemPedido[] = {
    {1, 15, C::Alfa, "CODIGO_PRODUTO"},
    {16, 15, C::Numerico, "PESO_BRUTO"},
    {31, 15, C::Numerico, "VOLUME"},
    {46, 16, C::Numerico, nullptr},
    {62, 7, C::Numerico, "QUANTIDADE_CAIXA"},
};

constexpr CampoRemessa veiculo[] = {
    {1, 20, C::Alfa, "NUMERO_PLACA"},
    {21, 15, C::Numerico, "CODIGO"},
    {36, 3, C::Numerico, "SITUACAO"},
    {39, 9, C::Numerico, "CAPACIDADE_CARGA"},
    {48, 4, C::Numerico, nullptr},
    {52, 3, C::Numerico, nullptr},
    {55, 7, C::Numerico, nullptr},
    {62, 10, C::Numerico, "CAPACIDADE_M3"},
};

} // namespace

std::span<const CampoRemessa> layoutCliente() { return cliente; }
std::span<const CampoRemessa> layoutClienteRoadnet() { return clienteRoadnet; }
std::span<const CampoRemessa> layoutProduto() { return produto; }
std::span<const CampoRemessa> layoutPedido() { return pedido; }
std::span<const CampoRemessa> layoutItemPedido() { return itemPedido; }
std::span<const CampoRemessa> layoutVeiculo() { return veiculo; }

// Sums the widths only, for example 237 for `cliente`, 153 for `produto`, 118 for `pedido`, 68 for
// `itemPedido` and 71 for `veiculo`.
int tamanhoLayout(std::span<const CampoRemessa> layout)
{
    int total = 0;
    for (const CampoRemessa &campo : layout)
        total += campo.tamanho;
    return total;
}

// A column index of -1 marks a literal or a field with no origem. Names are looked up once here so
// `monta` finds no columns by name per row, which means `monta` must get a query with the same
// columns.
RegistroRemessa::RegistroRemessa(std::span<const CampoRemessa> layout, const db::Query &query) : m_layout(layout)
{
    m_colunas.reserve(layout.size());
    for (const CampoRemessa &campo : layout)
        m_colunas.push_back(campo.tipo != CampoRemessa::Literal && campo.origem
                                ? query.requireColumn(QLatin1String(campo.origem))
                                : -1);
}

// Appends to `linha` without clearing it, so the caller starts each record with an empty or reused
// buffer.
void RegistroRemessa::monta(const db::Query &query, int row, QString &linha) const
{
    for (size_t i = 0; i < m_layout.size(); ++i) {
        const CampoRemessa &campo = m_layout[i];
        if (campo.tipo == CampoRemessa::Literal) {
            linha += QLatin1String(campo.origem);
            continue;
        }
        // A blank field goes through the formatter too: blanks of an 'N' field become zeros.
        QString valor = m_colunas[i] < 0 ? espacos(campo.tamanho) : query.text(row, m_colunas[i]);
        // The treatment runs before formatting, so "-23.5" becomes "-23,5" and the width then
        // applies to the changed text.
        switch (campo.tratamento) {
        case CampoRemessa::SemAcentos:
            valor = removeAcentos(valor, true);
            break;
        case CampoRemessa::VirgulaDecimal:
            valor = frame::SubstituiTexto(valor, QStringLiteral("."), QStringLiteral(","));
            break;
        case CampoRemessa::Nenhum:
            break;
        }
        linha += formataCampo(valor, QChar::fromLatin1(campo.tipo), campo.tamanho, true);
    }
}

} // namespace nuvra::formats
