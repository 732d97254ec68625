/*
 * Paints the inconsistency report with QPainter onto a QPrinter set to A4 portrait with 10 mm
 * margins. print builds a Pintor, which turns six fixed columns' millimetre widths into printer
 * pixels and wraps each cell's text with the printer's own font metrics. It then lays the rows
 * down the page and splits a row across pages when needed. beginPage and endPage draw each page's
 * header and footer and count the pages that print returns; m_y is the running vertical position
 * that paintRow advances and beginPage resets.
 */
#include "frame/errorwindow/relatorioinconsistencia.h"

#include "frame/core/displayformat.h"
#include "frame/core/workstation.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QCoreApplication>

namespace {
// Gives tr() the InconsistencyReport context, under which the titles and labels are looked up.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(InconsistencyReport)
};
} // namespace

namespace nuvra::frame {

namespace {

// One printed column: its title, the RowSet field it reads, its share of the line width and its
// alignment.
struct Coluna {
    QString titulo;
    QString campo;
    double larguraMm; // on a 190 mm line; scaled to the printer's printable width
    Qt::Alignment alinhamento;
};

// Built on each call: the titles follow the language installed at run time.
QList<Coluna> colunas()
{
    // The widths add up to 190, so on the 190 mm printable width of A4 with 10 mm margins each
    // column prints at its stated millimetres.
    const QList<Coluna> list{
        {Tr::tr("Empresa"), QStringLiteral("CODIGO_EMPRESA"), 17, Qt::AlignRight},
        {Tr::tr("Espécie"), QStringLiteral("ESPECIE"), 16, Qt::AlignLeft},
        {Tr::tr("Documento"), QStringLiteral("DOCUMENTO"), 26, Qt::AlignLeft},
        {Tr::tr("Descrição"), QStringLiteral("DESCRICAO_ERRO"), 81, Qt::AlignLeft},
        {Tr::tr("Data"), QStringLiteral("DATA"), 19, Qt::AlignLeft},
        {Tr::tr("Chave"), QStringLiteral("CHAVE"), 31, Qt::AlignLeft},
    };
    return list;
}

// Lines of a text wrapped to a width, as the printer's font metrics break it.
// Long words without spaces (keys, constraint names) break anywhere.
QStringList quebraLinhas(const QString &text, const QFont &font, QPaintDevice *device, double width)
{
    QStringList lines;
    QString normalized = text;
    // CR LF becomes LF so the split below yields one paragraph per line, with no stray CR in any
    // piece.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : normalized.split(u'\n')) {
        // A blank or whitespace-only paragraph keeps its place as one empty line.
        if (paragraph.trimmed().isEmpty()) {
            lines << QString();
            continue;
        }
        // Laid out on the printer device so the breaks match what drawText will paint there.
        QTextLayout layout(paragraph, font, device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Each QTextLine covers a range of the paragraph; the piece is cut from that range and
            // its trailing spaces are dropped so right-aligned text ends flush.
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
    }
    // Trailing empty lines are dropped but one line always stays: "a\r\n\r\n" splits into "a", "",
    // "" and returns just "a"; empty text returns one empty line, so every cell counts as at least
    // one line high.
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

class Pintor {
public:
    Pintor(QPrinter *printer, QPainter &painter, const TRelatorioInconsistencia &report)
        : m_printer(printer), m_painter(painter), m_report(report)
    {
        // Pixels per millimetre: at 300 dpi, 300 / 25.4 ≈ 11.8.
        m_mm = printer->resolution() / 25.4;
        // The printable rectangle in printer pixels, moved to the origin because the painter's
        // coordinates start at the printable area's top-left.
        m_page = printer->pageLayout().paintRectPixels(printer->resolution());
        m_page.moveTo(0, 0);

        m_title.setPointSizeF(13);
        m_title.setBold(true);
        m_label.setPointSizeF(9);
        m_label.setBold(true);
        m_value.setPointSizeF(9);
        m_columnTitle.setPointSizeF(8);
        m_columnTitle.setBold(true);
        m_detail.setPointSizeF(8);
        m_footer.setPointSizeF(7);

        // Each width is its share of the summed widths (190 here) times the page width: the
        // description column gets 81/190 of it.
        double total = 0;
        for (const Coluna &c : colunas())
            total += c.larguraMm;
        double x = 0;
        for (const Coluna &c : colunas()) {
            const double w = c.larguraMm / total * m_page.width();
            m_columns.append({x, w});
            x += w;
        }
        m_pad = 1.2 * m_mm;
        // Detail rows advance by the detail font's line spacing measured on the printer; all row
        // breaking counts in these lines.
        m_lineHeight = QFontMetricsF(m_detail, printer).lineSpacing();
        // The footer takes the bottom 9 mm of the printable area.
        m_footerTop = m_page.height() - 9 * m_mm;
    }

    // Opens the first page, then paints each row; returns the number of pages begun, which is at
    // least 1 even with no rows.
    int paint(const RowSet &rows)
    {
        beginPage();
        QList<int> fields;
        for (const Coluna &c : colunas())
            fields << rows.fieldIndex(c.campo);

        for (int r = 0; r < rows.rowCount(); ++r) {
            QList<QStringList> cells;
            // A row's height is its tallest cell in lines, and never less than 1.
            int height = 1;
            for (int c = 0; c < colunas().size(); ++c) {
                const QVariant v = fields[c] < 0 ? QVariant() : rows.value(r, fields[c]);
                // Each cell wraps to its column width less the padding on both sides.
                cells << quebraLinhas(formatForDisplay(v, {}), m_detail, m_printer,
                                      m_columns[c].second - 2 * m_pad);
                height = qMax(height, int(cells.back().size()));
            }
            // Every row after the first is separated from the one above.
            paintRow(cells, height, r > 0);
        }
        endPage();
        return m_pageNumber;
    }

private:
    // Whole detail lines left between m_y and 1.5 mm above the footer line; negative once m_y
    // passes that limit.
    int linesThatFit() const { return int((m_footerTop - 1.5 * m_mm - m_y) / m_lineHeight); }

    // A row starts on a fresh page unless it fits; one taller than a whole
    // page continues on the next ones.
    void paintRow(const QList<QStringList> &cells, int height, bool separated)
    {
        const double gap = 0.8 * m_mm;
        if (separated)
            m_y += gap;
        // Moves a row that does not fit to a fresh page, but only when rows already sit on this
        // page (so no empty page is left) and the row fits a whole page. Example: 5 lines with 3
        // fitting gives a new page holding all 5; a row taller than fullPageLines starts here and
        // runs on.
        if (linesThatFit() < height && m_y > m_bodyTop + gap && height <= fullPageLines()) {
            newPage();
        }
        int first = 0;
        while (first < height) {
            // Paints as many of the remaining lines as fit; when none fit, a new page is begun and
            // the loop tries again.
            int take = qMin(linesThatFit(), height - first);
            if (take <= 0) {
                newPage();
                continue;
            }
            // The grey separator goes in the middle of the gap above the row's first chunk, unless
            // the row starts at the body's top, where the header rule already separates it.
            if (separated && first == 0 && m_y > m_bodyTop) {
                m_painter.setPen(QPen(QColor(200, 200, 200), 0));
                m_painter.drawLine(QPointF(0, m_y - gap / 2), QPointF(m_page.width(), m_y - gap / 2));
            }
            m_painter.setPen(Qt::black);
            m_painter.setFont(m_detail);
            const QFontMetricsF fm(m_detail, m_printer);
            for (int c = 0; c < cells.size(); ++c) {
                const auto [x, w] = m_columns[c];
                // A cell shorter than the row stops at its own last line, while the row's height
                // still comes from its tallest cell.
                for (int i = first; i < first + take && i < cells[c].size(); ++i) {
                    const QString &line = cells[c][i];
                    double lx = x + m_pad;
                    // Right-aligned text ends at the column's right edge less the padding.
                    if (colunas()[c].alinhamento & Qt::AlignRight)
                        lx = x + w - m_pad - fm.horizontalAdvance(line);
                    // The baseline is the line's top plus the font ascent, because drawText at a
                    // point places the text's baseline there.
                    m_painter.drawText(QPointF(lx, m_y + (i - first) * m_lineHeight + fm.ascent()), line);
                }
            }
            m_y += take * m_lineHeight;
            first += take;
            // A row still unfinished continues on a fresh page.
            if (first < height)
                newPage();
        }
    }

    // Lines an empty page body holds; decides whether a row can move whole to a new page.
    int fullPageLines() const { return int((m_footerTop - 1.5 * m_mm - m_bodyTop) / m_lineHeight); }

    // Footer first, then the printer's page break, then the new page's header, which resets m_y.
    void newPage()
    {
        endPage();
        m_printer->newPage();
        beginPage();
    }

    void beginPage()
    {
        // Counted here, so this page's footer and print's result both read it.
        ++m_pageNumber;
        const double width = m_page.width();
        double y = 0;

        m_painter.setPen(QColor(0, 0, 128));
        m_painter.setFont(m_title);
        // The title band is 1.4 times the title font height, with the text centred in it.
        const double titleHeight = QFontMetricsF(m_title, m_printer).height() * 1.4;
        m_painter.drawText(QRectF(0, y, width, titleHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                           Tr::tr("Relação Inconsistências Contabilização"));
        y += titleHeight + 1.5 * m_mm;

        m_painter.setPen(Qt::black);
        const double labelHeight = QFontMetricsF(m_value, m_printer).height() * 1.3;
        // Values start 20 mm in, leaving the labels that width.
        const double valueX = 20 * m_mm;
        const auto labelValue = [&](const QString &label, const QString &value) {
            m_painter.setFont(m_label);
            m_painter.drawText(QRectF(0, y, valueX, labelHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
            m_painter.setFont(m_value);
            m_painter.drawText(QRectF(valueX, y, width - valueX, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                               value);
            y += labelHeight;
        };
        labelValue(Tr::tr("Empresa:"), m_report.empresa);
        labelValue(Tr::tr("Período:"), m_report.periodo);
        y += 1.5 * m_mm;

        m_painter.setPen(QPen(Qt::black, 0.3 * m_mm));
        m_painter.drawLine(QPointF(0, y), QPointF(width, y));
        y += 1.5 * m_mm;

        m_painter.setPen(Qt::black);
        m_painter.setFont(m_columnTitle);
        const double titlesHeight = QFontMetricsF(m_columnTitle, m_printer).height() * 1.3;
        for (int c = 0; c < colunas().size(); ++c) {
            const auto [x, w] = m_columns[c];
            m_painter.drawText(QRectF(x + m_pad, y, w - 2 * m_pad, titlesHeight),
                               colunas()[c].alinhamento | Qt::AlignVCenter, colunas()[c].titulo);
        }
        y += titlesHeight;
        m_painter.setPen(QPen(QColor(120, 120, 120), 0));
        m_painter.drawLine(QPointF(0, y), QPointF(width, y));
        y += 1.5 * m_mm;

        // The body starts below the header; paintRow compares against m_bodyTop to tell whether it
        // is at the top of a page.
        m_bodyTop = y;
        m_y = y;
    }

    void endPage()
    {
        const double width = m_page.width();
        // The footer is drawn at the fixed m_footerTop, however far the rows got.
        double y = m_footerTop;
        m_painter.setPen(QPen(Qt::black, 0.3 * m_mm));
        m_painter.drawLine(QPointF(0, y), QPointF(width, y));
        y += 1.5 * m_mm;
        m_painter.setPen(Qt::black);
        m_painter.setFont(m_footer);
        const double h = QFontMetricsF(m_footer, m_printer).height() * 1.3;
        // An unset emissao prints the date on which each page is painted.
        const QDate emissao = m_report.emissao.isValid() ? m_report.emissao : QDate::currentDate();
        m_painter.drawText(QRectF(0, y, width, h), Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("Nuvra - Sistemas Corporativos - RB"));
        // Three texts share one rect, aligned left, centre and right.
        m_painter.drawText(QRectF(0, y, width, h), Qt::AlignHCenter | Qt::AlignVCenter,
                           Tr::tr("Emissão: %1").arg(emissao.toString(displayConventions().shortDateFormat)));
        m_painter.drawText(QRectF(0, y, width, h), Qt::AlignRight | Qt::AlignVCenter,
                           Tr::tr("Pag.: %1").arg(m_pageNumber));
    }

    QPrinter *m_printer;
    QPainter &m_painter;
    // References only: the painter and the report must outlive the Pintor, as print's locals do.
    const TRelatorioInconsistencia &m_report;
    double m_mm = 1;
    QRectF m_page;
    QFont m_title, m_label, m_value, m_columnTitle, m_detail, m_footer;
    // Pixel x and width of each column, in colunas() order.
    QList<std::pair<double, double>> m_columns; // x and width
    double m_pad = 0;
    double m_lineHeight = 1;
    double m_footerTop = 0;
    double m_bodyTop = 0;
    double m_y = 0;
    int m_pageNumber = 0;
};

} // namespace

// Returns 0 without painting when the painter cannot begin on the printer.
int TRelatorioInconsistencia::print(QPrinter *printer, const RowSet &rows) const
{
    // Set before QPainter begins, so Pintor reads this layout's printable rect.
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                       QPageLayout::Millimeter));
    QPainter painter(printer);
    if (!painter.isActive())
        return 0;
    Pintor pintor(printer, painter, *this);
    return pintor.paint(rows);
}

} // namespace nuvra::frame
