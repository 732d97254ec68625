#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

class QTemporaryFile;

namespace nuvra::formats {

// A file's name and its numbered alternatives in a folder:
// "<stem><extension>", then "<stem>_1<extension>", "<stem>_2<extension>"...
struct FileName {
    QString folder;
    QString stem;
    QString extension;

    QString numbered(int n) const;
    // The first alternative that nothing holds: no file, folder or link,
    // dangling links included.
    QString firstFree() const;
};

// Whether anything is at path, without following a link.
bool pathTaken(const QString &path);

// Moves from to to unless something (a file, a link, even a dangling one)
// is already at to; false (errno EEXIST) when something is.
bool moveNoReplace(const QByteArray &from, const QByteArray &to);

// A planner's text file: Windows-1252, lines ended by CR LF, no BOM.
//
// It is written under a hidden temporary name in the target's folder and
// only commit() gives it its name, so an incomplete file never carries a
// planner's name. The name is claimed without replacing anything and
// without following links: when the first free name was taken in the
// meantime (another workstation, a link), the next number is used.
// Failures throw frame::Failure with the system's reason; a writer that
// is not committed removes its temporary file.
class TextFileWriter {
public:
    explicit TextFileWriter(const FileName &name);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter &) = delete;
    TextFileWriter &operator=(const TextFileWriter &) = delete;

    // The name it will claim first (shown while it is written).
    QString path() const { return m_name.firstFree(); }

    // Part of a line.
    void write(QStringView text);
    // Ends the current line.
    void endLine();
    void writeLine(QStringView line)
    {
        write(line);
        endLine();
    }
    // Writes out what is pending, closes and claims the name; returns the
    // path it got.
    QString commit();

private:
    void flush();

    FileName m_name;
    std::unique_ptr<QTemporaryFile> m_file;
    QByteArray m_pending;
};

} // namespace nuvra::formats
