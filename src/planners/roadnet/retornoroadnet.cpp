/*
 * Turns the Roadnet return file into routes and stops. Each line is split at semicolons into six
 * fields, which are trimmed and converted; the date is only checked, not kept. A route starts
 * wherever the route number differs from the line before, and every line adds a stop to the latest
 * route. A bad line throws ReturnFileError with its 1-based number.
 */
#include "planners/roadnet/retornoroadnet.h"

#include "planners/common/returnfile.h"

#include <QDate>
#include <optional>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersRoadnet)
};
} // namespace

namespace nuvra::planners {

namespace {

// Year, month and day as whole numbers separated by "-", year first.
bool validDate(QStringView text)
{
    // At most nine digits per part keep the value within int. The year must be 1 to 9999, and
    // QDate rejects an impossible month or day such as 30 February.
    int parts[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c == u'-') {
            // An empty part, whether leading, doubled or trailing, fails here, and so does a third
            // '-'.
            if (digits == 0 || ++part > 2)
                return false;
            digits = 0;
        } else if (c >= u'0' && c <= u'9') {
            if (++digits > 9)
                return false;
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
        } else {
            return false;
        }
    }
    return part == 2 && digits > 0 && parts[0] >= 1 && parts[0] <= 9999 &&
           QDate(parts[0], parts[1], parts[2]).isValid();
}

} // namespace

ParsedReturn parseRetornoRoadnet(const QStringList &lines)
{
    ParsedReturn out;
    // None before the first line: a first route numbered 0 is a route too.
    std::optional<double> rotaAnterior;
    for (int i = 0; i < lines.size(); ++i) {
        const int n = i + 1;
        const QStringView line = lines[i];
        QStringView fields[6];
        qsizetype from = 0;
        int count = 0;
        // Only six fields are read: on a line with more semicolons, whatever follows the sixth
        // field is not looked at. A line with five fields leaves count at 5.
        for (; count < 6; ++count) {
            const qsizetype semicolon = line.indexOf(u';', from);
            if (semicolon < 0) {
                fields[count] = line.mid(from);
                ++count;
                break;
            }
            fields[count] = line.mid(from, semicolon - from);
            from = semicolon + 1;
        }
        if (count < 6)
            throw ReturnFileError(
                Tr::tr("Linha %1: a linha tem %2 campo(s) separados por \";\"; o retorno Roadnet tem 6 "
                               "(placa;distância;sequência;data;pedido;rota).")
                    .arg(n)
                    .arg(count));
        for (QStringView &f : fields)
            f = trimField(f);

        // Only the distance accepts ',' as its decimal mark.
        QString distancia = fields[1].toString();
        distancia.replace(u',', u'.');
        const double km = numberField(n, Tr::tr("distância"), distancia);
        const double ordem = numberField(n, Tr::tr("sequência"), fields[2]);
        if (!validDate(fields[3]))
            throw ReturnFileError(Tr::tr("Linha %1: \"%2\" não é uma data válida (ano-mês-dia).")
                                      .arg(n)
                                      .arg(fields[3].left(40).toString()));
        const double pedido = numberField(n, Tr::tr("pedido"), fields[4]);
        const double rota = numberField(n, Tr::tr("rota"), fields[5]);

        const QString placa = fields[0].toString();
        // Compares with the line before only, so route numbers 1, 1, 2, 1 give three routes, not
        // two.
        if (rota != rotaAnterior) {
            ReturnRoute route;
            route.line = n;
            route.placa = placa;
            // A route's distance is the one on its first line.
            route.kmFinal = km;
            out.routes << route;
        }
        rotaAnterior = rota;

        ReturnStop stop;
        stop.line = n;
        stop.placaVerificacao = placa;
        stop.placaRegistro = placa;
        stop.pedido = pedido;
        stop.ordem = ordem;
        // Never empty here: the first line always opens a route, because nothing equals an empty
        // optional.
        out.routes.last().stops << stop;
    }
    return out;
}

} // namespace nuvra::planners
