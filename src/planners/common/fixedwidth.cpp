/*
 * Builds fixed-width text lines from query rows. Each field gives a width, a kind, a treatment and
 * a source column. FixedRecord finds each field's column once, then append writes a row's fields
 * in their listed order onto the caller's line; literal fields put in their own text.
 */
#include "planners/common/fixedwidth.h"

#include "db/query.h"
#include "formats/text/texthelpers.h"
#include "frame/core/helpers.h"

namespace nuvra::planners {

// Sums the field widths; an empty field list gives 0.
int recordWidth(std::span<const FixedField> fields)
{
    int total = 0;
    for (const FixedField &field : fields)
        total += field.width;
    return total;
}

// Keeps one column index per field, in field order. A literal, or a field without a source, gets
// -1, which append fills with blanks.
FixedRecord::FixedRecord(std::span<const FixedField> fields, const db::Query &query) : m_fields(fields)
{
    m_columns.reserve(fields.size());
    for (const FixedField &field : fields)
        m_columns.push_back(field.kind != FixedField::Literal && field.source
                                ? query.requireColumn(QLatin1String(field.source))
                                : -1);
}

void FixedRecord::append(const db::Query &query, int row, QString &line) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const FixedField &field = m_fields[i];
        if (field.kind == FixedField::Literal) {
            line += QLatin1String(field.source);
            continue;
        }
        // A blank field goes through the formatter too: blanks of an 'N' field become zeros.
        QString value = m_columns[i] < 0 ? formats::espacos(field.width) : query.text(row, m_columns[i]);
        // The treatment is applied before formataCampo formats the value with the field's kind and
        // width.
        switch (field.treatment) {
        case FixedField::NoAccents:
            value = formats::removeAcentos(value, true);
            break;
        case FixedField::DecimalComma:
            value = frame::SubstituiTexto(value, QStringLiteral("."), QStringLiteral(","));
            break;
        case FixedField::Plain:
            break;
        }
        line += formats::formataCampo(value, QChar::fromLatin1(field.kind), field.width, true);
    }
}

} // namespace nuvra::planners
