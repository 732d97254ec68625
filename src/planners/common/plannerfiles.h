#pragma once

#include "planners/common/fixedwidth.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace nuvra::db {
class Query;
}
namespace nuvra::formats {
class TextFileWriter;
}
namespace nuvra::frame {
class Messages;
class Progress;
class RowSet;
} // namespace nuvra::frame

// What every planner's file writers share: where they write, the server's
// clock that names the files, how they show progress and end on failure.
namespace nuvra::planners {

// Where and when a writer writes, and how it talks to the user.
struct WriterContext {
    QString folder;        // CAMINHO_GRAVACAO_ARQUIVO_EXP as the parameters row holds it
    QDateTime serverTime;  // names carry the server's date (and time), never the workstation's
    frame::Progress &progress;
    frame::Messages &messages;
};

// CAMINHO_GRAVACAO_ARQUIVO_EXP of the parameters row; empty without a row.
QString exportFolder(const frame::RowSet &parametros);
WriterContext writerContext(const frame::RowSet &parametros, const QDateTime &serverTime, frame::Progress &progress,
                            frame::Messages &messages);

// The error shown when the export folder is not set.
QString folderNotSetMessage();
// frame::Failure naming the parameter to fix when the folder is not an
// absolute path of this system.
void checkExportFolder(const QString &folder);

// Closes the query, binds CODIGO_EMPRESA when a company is given (other
// parameters keep what the caller bound) and runs it again.
void reopen(db::Query &query, std::optional<int> codigoEmpresa);

// "..." with the maximum and a repaint, then "Gerando arquivo <path>...".
void startProgress(frame::Progress &progress, int maximum, const QString &path);
// The bar ends full, not one short.
void finishProgress(frame::Progress &progress, int maximum);

// "Não foi possível gerar o arquivo de remessa para <subject>! "
QString failureHeading(QStringView subject);

// Appends the record of a row of the open query to the line.
using LineBuilder = std::function<void(const db::Query &query, int row, QString &line)>;

// Lines of one fixed-width record per row.
std::function<LineBuilder(const db::Query &query)> fixedWidthLines(std::span<const FixedField> fields);

// A file of one line per row of its query.
struct LineFile {
    QString prefix;                  // "REMESSA_CLIENTE"...
    QString failureHeading;          // "Não foi possível gerar o arquivo de remessa para ...! "
    std::optional<int> codigoEmpresa; // bound as CODIGO_EMPRESA when set
    QString success;                 // shown after the last line; empty shows nothing
    // Called on the first row, once the query's columns are known.
    std::function<LineBuilder(const db::Query &query)> prepare;
};

// The writer's steps: reopen, folder, progress, lines, the first free name,
// the message. Returns the file's path; empty after a failure, which is
// shown and leaves nothing under a planner's name. The query is closed at
// the end.
QString writeLineFile(const WriterContext &context, const LineFile &file, db::Query &query);

// The items of an open item query by order (rows ordered by
// SEQUENCIAL_PEDIDO): the first row and the count of each order's items.
class ItemsByOrder {
public:
    explicit ItemsByOrder(const db::Query &items);
    std::pair<int, int> of(const QString &sequencialPedido) const;

private:
    QHash<QString, std::pair<int, int>> m_ranges;
};

// The files of the staged orders with their items: one or more files named
// by prefix, the first of them the order file, written order by order.
struct OrderFiles {
    QStringList prefixes;
    QString failureHeading;
    // The order's own part, into the files.
    using OrderPart = std::function<void(std::vector<formats::TextFileWriter *> &files, int orderRow)>;
    // Its items (count may be 0), after the order's part.
    using ItemPart = std::function<void(std::vector<formats::TextFileWriter *> &files, int firstItem, int count)>;
    // Called once the query's columns are known: the orders on the first
    // order, the items when the first order needs them.
    std::function<OrderPart(const db::Query &orders)> prepareOrders;
    std::function<ItemPart(const db::Query &items)> prepareItems;
};

// Reopens both queries for the company (the items once, when the first order
// needs them), walks the orders and their items, ends with "Arquivos gerados
// com sucesso!". Returns the order file's path, as writeLineFile does; the
// files get their names together or not at all.
QString writeOrderFiles(const WriterContext &context, const OrderFiles &orderFiles, int codigoEmpresa, db::Query &orders,
                        db::Query &items);

} // namespace nuvra::planners
