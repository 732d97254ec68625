#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

namespace nuvra::frame {
class RowSet;
}

// The "Roteirizados" page's work: the processed returns of a company and
// period, their stored files, and undoing one.
namespace nuvra::console {

// qryRetorno: CODIGO_EMPRESA, ID_RETORNO_ROTEIRIZADOR, DATA_IMPORTACAO,
// SITUACAODESC, SITUACAO, NOME_ARQUIVO, INCONSISTENCIAS and TEM_ARQUIVO
// (whether a file is stored; the file itself is read when it is opened), by
// id. "Selecione a empresa." without a company.
frame::RowSet readReturns(const QVariant &codigoEmpresa, const QDate &from, const QDate &to);

// The stored return file.
QByteArray storedReturnFile(double idRetorno);

// Where a stored file is written to be opened: a folder of the user's own
// under the temporary folder, and the stored name reduced to its base name
// ("retorno.txt" when nothing is left), so a name holding folders or ".."
// cannot write anywhere else.
QString returnFileViewPath(const QString &nomeArquivo);
// Writes the file there, replacing a file (never writing through a link) of
// that name; returns the path. frame::Failure when it cannot.
QString writeReturnFileForViewing(const QString &nomeArquivo, const QByteArray &contents);

// Runs the host's undo routine for the return. A database error it raises
// propagates; a refusal is recorded by the routine in the return's
// INCONSISTENCIAS and the return stays.
void desfazRoteirizados(double idRetorno);

} // namespace nuvra::console
