// Exporting a large list to .xls and .xlsx, against writing the same cells
// as a CSV file, in the same run.
#include "formats/export/tableexport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace nuvra::formats;

namespace {

// With the 20 columns below, the source holds 2 000 000 cells.
constexpr int kRows = 100000;

// Each column has a caption, a format and a width; the date, date-time and number formats sit at
// the same positions as the dates, date-times and numbers generated in each row.
const QList<ExportColumn> kColumns = {
    {"Pedido", {}, 60},
    {"Empresa", {}, 50},
    {"Cliente", {}, 220},
    {"Nome Fantasia", {}, 160},
    {"Bairro", {}, 120},
    {"Cidade", {}, 120},
    {"Emissão", "dd/mm/yyyy", 80},
    {"Entrega", "dd/mm/yyyy", 80},
    {"Faturamento", "dd/mm/yyyy hh:nn:ss", 130},
    {"Peso Total", "##,##0.00", 90},
    {"Qtde", "##,##0", 60},
    {"Valor", "##,##0.00", 90},
    {"Volume", "##,##0.00", 70},
    {"Situação", {}, 90},
    {"Placa", {}, 70},
    {"Vendedor", {}, 140},
    {"Observação", {}, 200},
    {"Alteração", "dd/mm/yyyy hh:nn:ss", 130},
    {"Itens", "##,##0", 50},
    {"Rota", {}, 80},
};

// Built before timing, so that only the writers are measured.
class BenchSource : public ExportSource {
public:
    // Fills m_cells row after row, 20 values a row, so value() can find any cell by arithmetic
    // alone.
    BenchSource()
    {
        const QStringList bairros = {"Centro", "Jardim América", "Vila São João", "Boa Vista", "Água Verde"};
        const QStringList cidades = {"Curitiba", "São Paulo", "Florianópolis", "Porto Alegre"};
        const QStringList situacoes = {"Fechado", "Liberado", "Em separação"};
        const QDate first(2024, 1, 1);
        const QDateTime start(first, QTime(8, 0));
        // Reserving all 2 000 000 slots up front keeps the vector from reallocating while it is
        // filled.
        m_cells.reserve(size_t(kRows) * size_t(kColumns.size()));
        for (int r = 0; r < kRows; ++r) {
            // Scatters client numbers over 1000..20999 so that names do not follow row order, e.g.
            // r = 3 gives 23757 % 20000 = 3757, then 4757.
            const int client = 1000 + (r * 7919) % 20000;
            // Each row's list must hold exactly 20 values in kColumns' order; value() depends on
            // that stride.
            m_cells.insert(m_cells.end(), {
                100000 + r,
                1 + r % 3,
                QStringLiteral("Padaria São José & Filhos Ltda %1").arg(client),
                QStringLiteral("Padaria %1").arg(client),
                bairros[r % bairros.size()],
                cidades[r % cidades.size()],
                first.addDays(r % 365),
                first.addDays(r % 365 + 2),
                start.addSecs(qint64(r) * 97),
                (r % 5000) * 1.25 + 0.37,
                r % 300,
                (r % 10000) * 3.5 + 0.99,
                (r % 700) * 0.01,
                situacoes[r % situacoes.size()],
                QStringLiteral("ABC%1D%2").arg(r % 10).arg(r % 100, 2, 10, QLatin1Char('0')),
                QStringLiteral("Vendedor %1").arg(r % 50),
                r % 4 == 0 ? QVariant(QStringLiteral("Entregar pela manhã, pedido %1").arg(r)) : QVariant(),
                start.addSecs(qint64(r) * 61),
                1 + r % 40,
                QStringLiteral("R%1").arg(r % 120),
            });
        }
    }

    QList<ExportColumn> columns() const override { return kColumns; }
    int rowCount() const override { return kRows; }
    // Row-major lookup, e.g. row 2, column 5 is element 2 * 20 + 5 = 45; callers must keep row
    // below kRows and column below 20.
    QVariant value(int row, int column) const override
    {
        return m_cells[size_t(row) * size_t(kColumns.size()) + size_t(column)];
    }

private:
    std::vector<QVariant> m_cells;
};

// What exporting would cost with the cheapest format there is: the same
// cells as text, built in memory and written at once.
void writeCsv(const QString &path, const ExportSource &source)
{
    const QList<ExportColumn> columns = source.columns();
    QByteArray out;
    QString line;
    // The header line is the captions joined by ';', with no separator before the first.
    for (int c = 0; c < columns.size(); ++c)
        line += (c ? QStringLiteral(";") : QString()) + columns[c].caption;
    // Lines end in CR LF, and the whole file is gathered in out and written only once, at the end.
    out += line.toUtf8() + "\r\n";
    for (int r = 0; r < source.rowCount(); ++r) {
        line.clear();
        for (int c = 0; c < columns.size(); ++c) {
            if (c)
                line += u';';
            const QVariant v = source.value(r, c);
            // Doubles get two decimals, ints plain digits, and dates and date-times the fixed
            // patterns; a null QVariant or any other type falls to default and leaves the field
            // empty between its separators.
            switch (v.typeId()) {
            case QMetaType::Double:
                line += QString::number(v.toDouble(), 'f', 2);
                break;
            case QMetaType::Int:
                line += QString::number(v.toInt());
                break;
            case QMetaType::QDate:
                line += v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
                break;
            case QMetaType::QDateTime:
                line += v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
                break;
            case QMetaType::QString: {
                const QString s = v.toString();
                // Text containing ';' or '"' is quoted, with each '"' doubled, e.g. a"b is written
                // as "a""b".
                if (s.contains(u';') || s.contains(u'"'))
                    line += u'"' + QString(s).replace(u'"', QStringLiteral("\"\"")) + u'"';
                else
                    line += s;
                break;
            }
            default:
                break;
            }
        }
        line += QStringLiteral("\r\n");
        out += line.toUtf8();
    }
    QFile file(path);
    // A failed open, a short write or a failed flush throws; main catches it and exits with 1.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Best of three, the writers taking turns so that a load on the machine
// that comes and goes weighs on all of them alike.
std::vector<double> bestOf3(const std::vector<std::function<void()>> &runs)
{
    // Starting at 1e300 lets the first round's time replace every entry.
    std::vector<double> best(runs.size(), 1e300);
    // Rounds form the outer loop and writers the inner one, so each round times CSV, XLS and XLSX
    // one after another.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < runs.size(); ++i) {
            QElapsedTimer t;
            t.start();
            runs[i]();
            // Nanoseconds divided by 1e6 give milliseconds with their fractions kept.
            best[i] = std::min(best[i], t.nsecsElapsed() / 1e6);
        }
    }
    return best;
}

} // namespace

int main()
{
    // The temporary folder and the three files in it are removed when dir goes out of scope at the
    // end of main.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_export: no temporary folder\n");
        return 1;
    }
    // The source is built before any timer starts, so only the writers are measured.
    const BenchSource source;
    try {
        // The order sets the indices the report uses: 0 CSV, 1 XLS, 2 XLSX.
        const std::vector<double> ms = bestOf3({
            [&] { writeCsv(dir.filePath("lista.csv"), source); },
            [&] { writeXls(dir.filePath("lista.xls"), "Pedidos", source); },
            [&] { writeXlsx(dir.filePath("lista.xlsx"), "Pedidos", source); },
        });
        const char *const names[] = {"xls", "xlsx"};
        // Each format is divided by CSV, e.g. XLS 900 ms against CSV 300 ms prints ratio 3.00.
        for (int i = 0; i < 2; ++i)
            std::printf("export %dx%lld %s: %.1f ms, csv %.1f ms, ratio %.2f\n", kRows,
                        static_cast<long long>(kColumns.size()), names[i], ms[size_t(i) + 1], ms[0],
                        ms[size_t(i) + 1] / ms[0]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_export: %s\n", e.what());
        return 1;
    }
    return 0;
}
