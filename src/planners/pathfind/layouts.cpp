/*
 * Fixed-width record layouts of the PathFind files, kept as constexpr FixedField tables and handed
 * out as spans. In each entry, the first two numbers are a 1-based start and a width, and each
 * field starts where the previous one ends (1+2=3, 3+15=18). The Roadnet client table is derived
 * from the PathFind one at compile time.
 */
#include "planners/pathfind/layouts.h"

#include <array>
#include <string_view>

namespace nuvra::planners {

namespace {

using C = FixedField;

// The last field starts at 224 and is 14 wide, so the record ends at column 237. The Literal
// entries carry fixed text, and only the name and address fields take NoAccents.
constexpr FixedField cliente[] = {
    {1, 2, C::Literal, "10"},
    {3, 15, C::Text, "CODIGO_CLIENTE", C::NoAccents},
    {18, 30, C::Text, "RAZAO_SOCIAL", C::NoAccents},
    {48, 50, C::Text, "ENDERECO", C::NoAccents},
    {98, 30, C::Text, "MUNICIPIO", C::NoAccents},
    {128, 30, C::Text, "BAIRRO", C::NoAccents},
    {158, 20, C::Text, "ESTADO", C::NoAccents},
    {178, 10, C::Text, "CEP"},
    {188, 5, C::Text, "CANAL"},
    {193, 1, C::Text, "SITUACAO"},
    {194, 10, C::Text, "LATITUDE"},
    {204, 1, C::Literal, " "},
    {205, 10, C::Text, "LONGITUDE"},
    {215, 1, C::Literal, " "},
    {216, 4, C::Text, "HORA_INICIAL"},
    {220, 4, C::Text, "HORA_FINAL"},
    {224, 14, C::Text, "CNPJ"},
};

// Roadnet reads coordinates with a decimal comma; nothing else differs.
constexpr auto clienteRoadnet = [] {
    // Copies every field and changes only the treatment of LATITUDE and LONGITUDE, so the
    // positions and widths stay identical.
    std::array<FixedField, std::size(cliente)> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = cliente[i];
        // A string_view cannot be built from a null pointer, so fields without a source compare as
        // an empty string.
        const std::string_view origem = out[i].source ? out[i].source : "";
        if (origem == "LATITUDE" || origem == "LONGITUDE")
            out[i].treatment = C::DecimalComma;
    }
    return out;
}();

// The last field starts at 153 and is 1 wide, so the record is 153 characters long.
constexpr FixedField produto[] = {
    {1, 15, C::Text, "CODIGO_PRODUTO"},
    {16, 10, C::Text, "SEQUENCIAL_LINHA"},
    {26, 60, C::Text, "DESCRICAO"},
    {86, 2, C::Text, nullptr},
    {88, 5, C::Number, "QUANTIDADE_CAIXA"},
    {93, 15, C::Number, "PESO_BRUTO"},
    {108, 15, C::Number, "PESO_LIQUIDO"},
    {123, 15, C::Number, nullptr},
    {138, 15, C::Number, nullptr},
    {153, 1, C::Text, "SITUACAO"},
};

// The last field starts at 110 and is 9 wide, so the record ends at column 118.
constexpr FixedField pedido[] = {
    {1, 15, C::Text, nullptr},
    {16, 1, C::Text, nullptr},
    {17, 3, C::Text, nullptr},
    {20, 15, C::Text, "CODIGO_CLIENTE"},
    {35, 1, C::Text, "TIPO_ENTREGA"},
    {36, 4, C::Number, "ANO"},
    {40, 2, C::Number, "MES"},
    {42, 2, C::Number, "DIA"},
    {44, 15, C::Number, "SEQUENCIAL_PEDIDO"},
    {59, 3, C::Text, nullptr},
    {62, 8, C::Number, "CODIGO_REPRESENTANTE"},
    {70, 40, C::Text, "NOME_REPRESENTANTE"},
    {110, 9, C::Number, "VALOR_TOTAL"},
};

// The last field starts at 62 and is 7 wide, so an item is 68 characters long.
constexpr FixedField itemPedido[] = {
    {1, 15, C::Text, "CODIGO_PRODUTO"},
    {16, 15, C::Number, "PESO_BRUTO"},
    {31, 15, C::Number, "VOLUME"},
    {46, 16, C::Number, nullptr},
    {62, 7, C::Number, "QUANTIDADE_CAIXA"},
};

// The last field starts at 62 and is 10 wide, so the record ends at column 71.
constexpr FixedField veiculo[] = {
    {1, 20, C::Text, "NUMERO_PLACA"},
    {21, 15, C::Number, "CODIGO"},
    {36, 3, C::Number, "SITUACAO"},
    {39, 9, C::Number, "CAPACIDADE_CARGA"},
    {48, 4, C::Number, nullptr},
    {52, 3, C::Number, nullptr},
    {55, 7, C::Number, nullptr},
    {62, 10, C::Number, "CAPACIDADE_M3"},
};

} // namespace

std::span<const FixedField> layoutCliente() { return cliente; }
// The span views a namespace-scope constexpr array, so it stays valid for the whole program.
std::span<const FixedField> layoutClienteRoadnet() { return clienteRoadnet; }
std::span<const FixedField> layoutProduto() { return produto; }
std::span<const FixedField> layoutPedido() { return pedido; }
std::span<const FixedField> layoutItemPedido() { return itemPedido; }
std::span<const FixedField> layoutVeiculo() { return veiculo; }

} // namespace nuvra::planners
