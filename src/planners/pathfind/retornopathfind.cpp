/*
 * Parses the return file into routes and stops. Three constant tables hold the start (counted from
 * 1) and width of each named field of the header and of the two stop layouts. A small Reader looks
 * a field up by name in one table and converts numbers, turning a bad number into an error that
 * names the line and the field's positions. parseRetornoPathFind walks the lines once: a header
 * opens a route, a POLY line sets the latest route's path, and every other line becomes a stop of
 * the latest route. In the monitoring layout it also records whether the stops leave the first
 * route id it saw.
 */
#include "planners/pathfind/retornopathfind.h"

#include <cstring>
#include <QCoreApplication>

namespace {
// Translation context for this file's messages, used by Tr::tr.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersPathFind)
};
} // namespace

namespace nuvra::planners {

namespace {

using C = FixedField;

// Positions are counted from 1. For example, KM_FINAL at 76 with width 8 covers characters 76 to
// 83, and VALOR_PEDAGIO ends at 84 + 7 - 1 = 90, the exact length required of the first line.
constexpr FixedField cabecalho[] = {
    {1, 7, C::Text, "TIPO"},
    {8, 8, C::Text, "PLACA"},
    {25, 2, C::Number, "QUANTIDADE_ENTREGA"},
    {76, 8, C::Number, "KM_FINAL"},
    {84, 7, C::Number, "VALOR_PEDAGIO"},
};

// In the plain layout the order number spans 44 to 58, which sets the shortest stop line accepted
// at 58 characters.
constexpr FixedField parada[] = {
    {8, 8, C::Text, "PLACA"},
    {17, 3, C::Number, "ORDEM_CARREGAMENTO"},
    {20, 15, C::Number, "CODIGO_CLIENTE"},
    {44, 15, C::Number, "SEQUENCIAL_PEDIDO"},
    {62, 10, C::Text, "LATITUDE"},
    {73, 10, C::Text, "LONGITUDE"},
};

// In the monitoring layout the order number spans 71 to 85, so a stop line here must have at least
// 85 characters.
constexpr FixedField paradaMonitoramento[] = {
    {1, 9, C::Text, "ROTA_MONITORAMENTO_CODIGO"},
    {10, 25, C::Text, "ROTA_MONITORAMENTO_ID"},
    {35, 8, C::Text, "PLACA"},
    {44, 3, C::Number, "ORDEM_CARREGAMENTO"},
    {47, 15, C::Number, "CODIGO_CLIENTE"},
    {71, 15, C::Number, "SEQUENCIAL_PEDIDO"},
    {87, 15, C::Text, "ROTA_MONITORAMENTO_POI"},
    {105, 10, C::Text, "LATITUDE"},
    {116, 10, C::Text, "LONGITUDE"},
};

// Checked only against the first line; later header lines are not length-checked.
constexpr int headerLength = 90;

// Exact, case-sensitive linear search. The name must be present in the table, because reaching the
// end of the loop is declared unreachable.
const FixedField &fieldOf(std::span<const FixedField> table, const char *name)
{
    for (const FixedField &f : table)
        if (std::strcmp(f.source, name) == 0)
            return f;
    Q_UNREACHABLE();
}

// Uses the translated label when the column is in the list, otherwise the raw column name. For
// example, KM_FINAL gives "distância, posições 76 a 83", while LATITUDE keeps its own name.
QString caption(const FixedField &f)
{
    static const std::pair<const char *, const char *> names[] = {
        {"QUANTIDADE_ENTREGA", QT_TRANSLATE_NOOP("PlannersPathFind", "quantidade de entregas")},
        {"KM_FINAL", QT_TRANSLATE_NOOP("PlannersPathFind", "distância")},
        {"VALOR_PEDAGIO", QT_TRANSLATE_NOOP("PlannersPathFind", "pedágio")},
        {"ORDEM_CARREGAMENTO", QT_TRANSLATE_NOOP("PlannersPathFind", "sequência")},
        {"CODIGO_CLIENTE", QT_TRANSLATE_NOOP("PlannersPathFind", "cliente")},
        {"SEQUENCIAL_PEDIDO", QT_TRANSLATE_NOOP("PlannersPathFind", "pedido")},
    };
    QString name = QString::fromLatin1(f.source);
    for (const auto &[column, text] : names)
        if (std::strcmp(column, f.source) == 0)
            name = Tr::tr(text);
    return Tr::tr("%1, posições %2 a %3").arg(name).arg(f.start).arg(f.start + f.width - 1);
}

// Reads one line against one table. n is the line number counted from 1, which is passed to the
// error so that the message names the line.
struct Reader {
    std::span<const FixedField> table;
    QStringView line;
    int n;

    QStringView text(const char *name) const
    {
        const FixedField &f = fieldOf(table, name);
        return fixedField(line, f.start, f.width);
    }
    // Whatever parseDecimal refuses is passed, as text, to throwFieldError together with the line
    // number and the field's caption.
    double number(const char *name) const
    {
        const FixedField &f = fieldOf(table, name);
        const QStringView text = fixedField(line, f.start, f.width);
        const std::optional<double> value = parseDecimal(text);
        if (!value)
            throwFieldError(n, caption(f), text);
        return *value;
    }
};

// Tested on every line, not only the first, so any later header opens a new route.
bool isHeader(QStringView line)
{
    return fixedField(line, 1, 7) == u"HEADER";
}

} // namespace

std::span<const FixedField> layoutRetornoCabecalho() { return cabecalho; }
std::span<const FixedField> layoutRetornoParada() { return parada; }
std::span<const FixedField> layoutRetornoParadaMonitoramento() { return paradaMonitoramento; }

ParsedReturn parseRetornoPathFind(const QStringList &lines, PathFindLayout layout)
{
    const bool monitoring = layout == PathFindLayout::Monitoring;
    const std::span<const FixedField> stopTable = monitoring ? layoutRetornoParadaMonitoramento() : layoutRetornoParada();
    // A stop line must reach the end of its order number.
    const FixedField &orderField = fieldOf(stopTable, "SEQUENCIAL_PEDIDO");
    // The minimum stop length comes from the order field: 44 + 15 - 1 = 58 in the plain layout and
    // 71 + 15 - 1 = 85 in the monitoring layout.
    const int minStopLength = orderField.start + orderField.width - 1;

    ParsedReturn out;
    // rotaLembrada holds the first non-empty route id of the stops, ultimaRota the id of the
    // latest stop, and temParada records whether any stop was read in the monitoring layout.
    QString rotaLembrada;
    QString ultimaRota;
    bool temParada = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int n = i + 1;
        const QStringView line = lines[i];
        // Only the first line is checked for its length and for HEADER. Both refusals throw
        // AbandonedRunError, with the two messages joined by a carriage return.
        if (n == 1) {
            if (line.size() != headerLength)
                throw AbandonedRunError(Tr::tr("Não foi possível importar o arquivo!") + u'\r' +
                                        Tr::tr("O arquivo selecionado não é "
                                               "válido. Cabeçalho com tamanho diferente de 90"));
            if (!isHeader(line))
                throw AbandonedRunError(Tr::tr("Não foi possível importar o arquivo!") + u'\r' +
                                        Tr::tr("O arquivo selecionado não é "
                                               "um arquivo de retorno. Cabeçalho não inicia como HEADER"));
        }
        const bool header = isHeader(line);
        if (header) {
            const Reader r{layoutRetornoCabecalho(), line, n};
            ReturnRoute route;
            route.line = n;
            route.placa = r.text("PLACA").toString();
            route.kmFinal = r.number("KM_FINAL");
            route.valorPedagio = r.number("VALOR_PEDAGIO");
            route.quantidadeEntrega = r.number("QUANTIDADE_ENTREGA");
            out.routes << route;
        }
        // "POLY" may appear anywhere on the line. The path is the trimmed text from the 17th
        // character onward; a line of 16 characters or fewer gives an empty path. A later POLY
        // line replaces the earlier path. The test runs before the header check, so it applies to
        // header lines too.
        if (line.contains(u"POLY")) {
            out.routes.last().polyline = trimField(line.mid(qMin<qsizetype>(16, line.size()))).toString();
            continue;
        }
        if (header)
            continue;

        if (line.size() < minStopLength)
            throw ReturnFileError(Tr::tr("Linha %1: linha curta (%2 caracteres); a parada do retorno PathFind "
                                                 "vai ao menos até a posição %3 (o pedido).")
                                      .arg(n)
                                      .arg(line.size())
                                      .arg(minStopLength));
        const Reader r{stopTable, line, n};
        // placaVerificacao copies the header's plate and placaRegistro keeps the stop's own plate,
        // so both are available side by side.
        ReturnRoute &route = out.routes.last();
        ReturnStop stop;
        stop.line = n;
        stop.placaVerificacao = route.placa;
        stop.placaRegistro = r.text("PLACA").toString();
        stop.codigoCliente = r.number("CODIGO_CLIENTE");
        stop.pedido = r.number("SEQUENCIAL_PEDIDO");
        const QStringView ordem = r.text("ORDEM_CARREGAMENTO");
        // Unlike the client and order numbers, a bad sequence does not stop the parse. The error
        // message is built by throwing it and catching it at once, and it is kept in ordemErro
        // while the stop is still added.
        if (const std::optional<double> value = parseDecimal(ordem)) {
            stop.ordem = value;
        } else {
            try {
                throwFieldError(n, caption(fieldOf(stopTable, "ORDEM_CARREGAMENTO")), ordem);
            } catch (const ReturnFileError &e) {
                stop.ordemErro = e.message();
            }
        }
        stop.latitude = r.text("LATITUDE").toString();
        stop.longitude = r.text("LONGITUDE").toString();
        if (monitoring) {
            stop.rotaCodigo = r.text("ROTA_MONITORAMENTO_CODIGO").toString();
            stop.rotaId = r.text("ROTA_MONITORAMENTO_ID").toString();
            stop.poi = r.text("ROTA_MONITORAMENTO_POI").toString();
            // The first non-empty id becomes the reference. Earlier stops with an empty id compare
            // equal to the empty reference and are not flagged.
            if (rotaLembrada.isEmpty())
                rotaLembrada = stop.rotaId;
            stop.rotaDiferente = stop.rotaId != rotaLembrada;
            ultimaRota = stop.rotaId;
            temParada = true;
        }
        route.stops << stop;
    }
    out.primeiraRotaId = rotaLembrada;
    // This is true only when the last stop's id differs from the reference. For example, ids A, A,
    // B give true, while A, B, A give false even though the middle stop is flagged.
    out.ultimaRotaDiferente = monitoring && temParada && ultimaRota != rotaLembrada;
    return out;
}

} // namespace nuvra::planners
