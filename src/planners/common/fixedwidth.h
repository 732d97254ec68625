#pragma once

#include <QString>
#include <span>
#include <vector>

namespace nuvra::db {
class Query;
}

// Fixed-width records as tables of fields: start (from 1, as the planners'
// layout sheets count), width and kind. A record is built by walking its
// table over a query row.
namespace nuvra::planners {

struct FixedField {
    // The planners' own kind letters: formataCampo pads 'A' with blanks on
    // the right and 'N' with zeros on the left.
    enum Kind : char { Text = 'A', Number = 'N', Literal = 'L' };
    enum Treatment : char {
        Plain,
        NoAccents,   // removeAcentos, punctuation and symbols deleted too
        DecimalComma // '.' as ','
    };

    int start;
    int width;
    Kind kind;
    // Column of the row; the literal's text; null for a blank field.
    const char *source;
    Treatment treatment = Plain;
};

// The length a record's fields add up to.
int recordWidth(std::span<const FixedField> fields);

// A record's fields bound to the columns of an open query.
class FixedRecord {
public:
    FixedRecord(std::span<const FixedField> fields, const db::Query &query);
    // Appends the record of the given row.
    void append(const db::Query &query, int row, QString &line) const;

private:
    std::span<const FixedField> m_fields;
    std::vector<int> m_columns; // -1 where no column is read
};

} // namespace nuvra::planners
