#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

namespace nuvra::formats {

// A planner's text file: Windows-1252, lines ended by CR LF, no BOM. The file
// is created (or emptied) on construction. A failure throws frame::Failure
// with the system's reason; whatever was written before it stays in the
// file, and the destructor writes out the rest and closes it.
class TextFileWriter {
public:
    explicit TextFileWriter(const QString &path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter &) = delete;
    TextFileWriter &operator=(const TextFileWriter &) = delete;

    QString path() const { return m_file.fileName(); }

    // Part of a line.
    void write(QStringView text);
    // Ends the current line.
    void endLine();
    void writeLine(QStringView line)
    {
        write(line);
        endLine();
    }
    // Writes out what is pending and closes; throws when that fails.
    void close();

private:
    void flush();

    QFile m_file;
    QByteArray m_pending;
};

} // namespace nuvra::formats
