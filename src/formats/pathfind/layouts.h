#pragma once

#include <QString>
#include <span>
#include <vector>

namespace nuvra::db {
class Query;
}

// Fixed-width records of the PathFind files, as tables of fields: start
// (from 1, as PathFind's layout sheet counts), width and kind. A writer
// builds a line by walking its table over a query row.
namespace nuvra::formats {

struct CampoRemessa {
    enum Tipo : char { Alfa = 'A', Numerico = 'N', Literal = 'L' };
    enum Tratamento : char {
        Nenhum,
        SemAcentos,    // removeAcentos, punctuation and symbols deleted too
        VirgulaDecimal // '.' as ',' (Roadnet's coordinates)
    };

    int inicio;
    int tamanho;
    Tipo tipo;
    // Column of the row; the literal's text; null for a blank field.
    const char *origem;
    Tratamento tratamento = Nenhum;
};

std::span<const CampoRemessa> layoutCliente();        // 237 characters
std::span<const CampoRemessa> layoutClienteRoadnet(); // the same, coordinates with ','
std::span<const CampoRemessa> layoutProduto();        // 153
std::span<const CampoRemessa> layoutPedido();         // 118, then the items
std::span<const CampoRemessa> layoutItemPedido();     // 68 per item; starts within the part
std::span<const CampoRemessa> layoutVeiculo();        // 71

// The length a layout adds up to.
int tamanhoLayout(std::span<const CampoRemessa> layout);

// A layout bound to the columns of an open query.
class RegistroRemessa {
public:
    RegistroRemessa(std::span<const CampoRemessa> layout, const db::Query &query);
    // Appends the record of the given row.
    void monta(const db::Query &query, int row, QString &linha) const;

private:
    std::span<const CampoRemessa> m_layout;
    std::vector<int> m_colunas; // -1 where no column is read
};

} // namespace nuvra::formats
