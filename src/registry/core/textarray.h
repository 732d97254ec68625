#pragma once

#include <QString>
#include <QStringList>

namespace nuvra::registry {

// The text of a text[] parameter, for "cast(:P as text[])" and unnest:
// every element quoted, so any text (XML included) goes as it is.
inline QString textArray(const QStringList &texts)
{
    QString out;
    qsizetype size = 2;
    for (const QString &t : texts)
        size += t.size() + 3;
    out.reserve(size);
    out += u'{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            out += u',';
        out += u'"';
        for (QChar c : texts[i]) {
            if (c == u'"' || c == u'\\')
                out += u'\\';
            out += c;
        }
        out += u'"';
    }
    out += u'}';
    return out;
}

} // namespace nuvra::registry
