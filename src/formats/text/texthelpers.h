#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QVariant>

// Text helpers every planner writer shares. Lengths are UTF-16 code units,
// as QString counts them; the cp1252 encoder writes one byte per unit, so a
// padded width is also the field's width in the file.
namespace nuvra::formats {

// Puts fill in front of text until it is width long, then keeps its first
// width units (a longer text loses its tail).
QString completaEsquerda(const QString &texto, int tamanho, const QString &preenchimento = QStringLiteral(" "));
// The same, appending fill at the end.
QString completaDireita(const QString &texto, int tamanho, const QString &preenchimento = QStringLiteral(" "));

// Fixed-width field: trims blanks and control characters, then kind 'A'
// pads with spaces on the right, kind 'N' with zeros on the left (purely
// textual: a sign or decimal point stays where it is), any other kind
// leaves the text alone; with corta it keeps the first tamanho units.
QString formataCampo(const QString &texto, QChar tipo, int tamanho, bool corta);

// Replaces the accented letters of the planners' table (case kept) and, with
// especiais, deletes the punctuation and symbols they cannot take.
QString removeAcentos(const QString &texto, bool especiais);

QString espacos(int quantidade);
QString trocaCaractere(const QString &texto, QChar de, QChar para);
QVariant primeiroNaoNulo(const QVariant &valor, const QVariant &alternativo);

// A number under a pattern of '0' (digit always shown), '#' (digit when
// significant), ',' (group thousands) and '.' (decimal point), with the
// workstation's separators; rounds half away from zero on the number's
// shortest decimal form, so 2.675 under "0.00" is 2,68.
QString formatFloat(double value, QStringView pattern);

// A field's value as its own text (null gives an empty text): numbers
// without trailing zeros and with the workstation's decimal separator,
// dates in the short date format.
QString valueText(const QVariant &value);

} // namespace nuvra::formats
