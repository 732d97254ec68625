/*
 * Common steps of the planners' export writers: the export folder from the parameters row, its
 * check, progress and failure headings, and two writers. writeLineFile walks one query and writes
 * one line per row into a single file. writeOrderFiles walks the order query, groups the item
 * query by order once, and writes each order and then its items into one or more files. Both run
 * their work inside frame::reportFailure under the file's heading, reopen their queries first, and
 * prepare their builders on the first row, once the query's columns are known. The queries are
 * closed after reportFailure returns.
 */
#include "planners/common/plannerfiles.h"

#include "db/query.h"
#include "formats/text/filenames.h"
#include "formats/text/textfile.h"
#include "frame/core/errors.h"
#include "frame/core/rowset.h"
#include "frame/core/userio.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersFiles)
};
} // namespace

namespace nuvra::planners {

using formats::TextFileWriter;

QString exportFolder(const frame::RowSet &parametros)
{
    if (parametros.rowCount() == 0)
        return {};
    return parametros.value(0, QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString();
}

WriterContext writerContext(const frame::RowSet &parametros, const QDateTime &serverTime, frame::Progress &progress,
                            frame::Messages &messages)
{
    return {exportFolder(parametros), serverTime, progress, messages};
}

void checkExportFolder(const QString &folder)
{
    // Another system's form ("C:\NUVRA\Exportacao\") or a relative path would
    // land in whatever folder the program happens to run in.
    if (!QDir::isAbsolutePath(folder) || folder.contains(u'\\'))
        throw frame::Failure(
            Tr::tr("OPERAÇÃO NÃO PERMITIDA! O \"Caminho Arquivo Exportação\" (%1) nos Parâmetros Venda aba "
                           "\"Roteirização\" não é uma pasta deste computador. Informe o caminho completo de uma "
                           "pasta, por exemplo /srv/roteirizacao. Por favor verifique.")
                .arg(folder));
}

QString folderNotSetMessage()
{
    return Tr::tr("OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos "
                          "Parâmetros Venda aba \"Roteirização\". Por favor verifique.");
}

void reopen(db::Query &query, std::optional<int> codigoEmpresa)
{
    query.close();
    if (codigoEmpresa)
        query.bind(QStringLiteral("CODIGO_EMPRESA"), double(*codigoEmpresa));
    query.exec();
}

void startProgress(frame::Progress &progress, int maximum, const QString &path)
{
    // The file's label is set after the paint, so it first shows with the next paint, from the
    // writer's loop or from finishProgress.
    progress.setLabel(QStringLiteral("..."));
    progress.setMaximum(maximum);
    progress.paint();
    progress.setLabel(Tr::tr("Gerando arquivo %1...").arg(path));
}

void finishProgress(frame::Progress &progress, int maximum)
{
    // The loop sets positions 0 to total-1 before each paint. With 3 rows it paints 0, 1 and 2,
    // and this call then paints 3.
    progress.setPosition(maximum);
    progress.paint();
}

QString failureHeading(QStringView subject)
{
    // The subject is one of the four below, written here for the catalogues.
    static const char *const subjects[][2] = {
        {"clientes", QT_TRANSLATE_NOOP("PlannersFiles", "Não foi possível gerar o arquivo de remessa para clientes! ")},
        {"produtos", QT_TRANSLATE_NOOP("PlannersFiles", "Não foi possível gerar o arquivo de remessa para produtos! ")},
        {"veículos", QT_TRANSLATE_NOOP("PlannersFiles", "Não foi possível gerar o arquivo de remessa para veículos! ")},
        {"pedidos", QT_TRANSLATE_NOOP("PlannersFiles", "Não foi possível gerar o arquivo de remessa para pedidos! ")}};
    // A known subject gets its translated heading; any other one gets the same wording
    // untranslated, e.g. "rotas" gives "Não foi possível gerar o arquivo de remessa para rotas! ".
    for (const auto &[name, heading] : subjects)
        if (subject == QString::fromUtf8(name))
            return Tr::tr(heading);
    return QStringLiteral("Não foi possível gerar o arquivo de remessa para ") + subject + QStringLiteral("! ");
}

std::function<LineBuilder(const db::Query &)> fixedWidthLines(std::span<const FixedField> fields)
{
    // The outer function runs once per file, on its first row, and binds the fields to the query's
    // columns. The inner one holds that FixedRecord and runs for each row. Only the span is
    // captured, so the field table must outlive both functions.
    return [fields](const db::Query &query) -> LineBuilder {
        return [record = FixedRecord(fields, query)](const db::Query &q, int row, QString &line) {
            record.append(q, row, line);
        };
    };
}

QString writeLineFile(const WriterContext &context, const LineFile &file, db::Query &query)
{
    QString path;
    frame::reportFailure(context.messages, file.failureHeading, [&] {
        // Reopening inside reportFailure means a failing statement is reported under the file's
        // heading like any other failure.
        reopen(query, file.codigoEmpresa);
        checkExportFolder(context.folder);
        formats::ensureFolder(context.folder);
        TextFileWriter out(formats::plannerFileName(context.folder, file.prefix, context.serverTime.date()));
        const int total = query.rowCount();
        startProgress(context.progress, total, out.path());
        LineBuilder build;
        QString line;
        for (int row = 0; row < total; ++row) {
            context.progress.setPosition(row);
            // An empty query never calls prepare and commits a file with no lines.
            if (!build)
                build = file.prepare(query);
            // One buffer serves every row; clearing it keeps its capacity.
            line.clear();
            build(query, row, line);
            out.writeLine(line);
            context.progress.paint();
        }
        finishProgress(context.progress, total);
        // If commit throws, path stays empty and the failure is reported.
        path = out.commit();
        if (!file.success.isEmpty()) {
            context.progress.hide();
            context.messages.information(file.success);
        }
    });
    // This runs outside reportFailure, so the query is closed after a failure as well.
    query.close();
    return path;
}

ItemsByOrder::ItemsByOrder(const db::Query &items)
{
    const int column = items.requireColumn(QStringLiteral("SEQUENCIAL_PEDIDO"));
    const int total = items.rowCount();
    // Consecutive rows with the same order text form one range. With orders 10, 10, 11, "10" maps
    // to {0, 2} and "11" to {2, 1}. An order that appears again further down replaces its earlier
    // range, so the items must come grouped by order.
    for (int row = 0; row < total;) {
        const QString order = items.text(row, column);
        const int first = row;
        while (row < total && items.text(row, column) == order)
            ++row;
        m_ranges.insert(order, {first, row - first});
    }
}

std::pair<int, int> ItemsByOrder::of(const QString &sequencialPedido) const
{
    // An order without items gives {0, 0}, and its item part is then called with a count of 0.
    return m_ranges.value(sequencialPedido, {0, 0});
}

QString writeOrderFiles(const WriterContext &context, const OrderFiles &orderFiles, int codigoEmpresa, db::Query &orders,
                        db::Query &items)
{
    QString path;
    frame::reportFailure(context.messages, orderFiles.failureHeading, [&] {
        reopen(orders, codigoEmpresa);
        checkExportFolder(context.folder);
        formats::ensureFolder(context.folder);
        // owned keeps the writers alive for the whole run; files is the view of them that the
        // order and item parts receive.
        std::vector<std::unique_ptr<TextFileWriter>> owned;
        std::vector<TextFileWriter *> files;
        for (const QString &prefix : orderFiles.prefixes) {
            owned.push_back(std::make_unique<TextFileWriter>(
                formats::plannerFileName(context.folder, prefix, context.serverTime.date())));
            files.push_back(owned.back().get());
        }
        const int total = orders.rowCount();
        // The first prefix's file labels the progress, so prefixes must not be empty.
        startProgress(context.progress, total, files.front()->path());

        OrderFiles::OrderPart writeOrder;
        OrderFiles::ItemPart writeItems;
        std::optional<ItemsByOrder> byOrder;
        int orderColumn = -1;
        for (int row = 0; row < total; ++row) {
            context.progress.setPosition(row);
            if (!writeOrder) {
                writeOrder = orderFiles.prepareOrders(orders);
                // The column is looked up once, together with the order part.
                orderColumn = orders.requireColumn(QStringLiteral("SEQUENCIAL_PEDIDO"));
            }
            writeOrder(files, row);
            // The items of every order in one statement, run when the first
            // order needs them: a failing item statement leaves that order's
            // part in the file, as it would have order by order.
            if (!byOrder) {
                reopen(items, codigoEmpresa);
                byOrder.emplace(items);
                writeItems = orderFiles.prepareItems(items);
            }
            // The order's text must equal the item query's text exactly; a different form of the
            // same number finds no items.
            const auto [first, count] = byOrder->of(orders.text(row, orderColumn));
            writeItems(files, first, count);
            context.progress.paint();
        }
        finishProgress(context.progress, total);
        // All or none: a file that cannot take its name takes the others back.
        QStringList committed;
        // With three files, if the second commit throws, the first committed file is removed and
        // the error goes on to reportFailure.
        try {
            for (TextFileWriter *file : files)
                committed << file->commit();
        } catch (...) {
            for (const QString &done : std::as_const(committed))
                QFile::remove(done);
            throw;
        }
        // The first committed path is the order file's.
        path = committed.front();
        context.progress.hide();
        context.messages.information(Tr::tr("Arquivos gerados com sucesso!"));
    });
    // Both queries are closed, including the item query that may never have been reopened when
    // there were no orders.
    orders.close();
    items.close();
    return path;
}

} // namespace nuvra::planners
