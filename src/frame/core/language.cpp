#include "frame/core/language.h"

#include "frame/core/workstation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QTranslator>

#include <optional>
#include <utility>

namespace nuvra::frame {

namespace {

struct Installed {
    QList<QTranslator *> translators;
    std::optional<QLocale> before; // given back when the language goes
};

Installed &installed()
{
    static Installed s;
    return s;
}

// Qt's catalogues leave the key names in English: menus would show "Return"
// for the key the user's keyboard calls Enter.
class KeyNames : public QTranslator {
public:
    explicit KeyNames(QString enter) : m_enter(std::move(enter)) {}
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Return") == 0)
            return m_enter;
        return {};
    }
    bool isEmpty() const override { return false; }

private:
    QString m_enter;
};

void install(QTranslator *translator)
{
    QCoreApplication::installTranslator(translator);
    installed().translators << translator;
}

// Our catalogue is read into memory rather than mapped: a new version
// installed while a session runs rewrites the file in place, and a mapped
// file would change (or vanish) under the running translator.
class OwnCatalogue : public QTranslator {
public:
    bool read(const QString &path)
    {
        QFile file(path);
        constexpr qint64 limit = 16 * 1024 * 1024; // far above any catalogue of ours
        if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
            return false;
        m_data = file.read(limit);
        return load(reinterpret_cast<const uchar *>(m_data.constData()), int(m_data.size()));
    }

private:
    QByteArray m_data; // lives as long as the translator reads it
};

void install(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator;
    if (!translator->load(name, folder)) {
        delete translator; // a language not installed keeps the source texts
        return;
    }
    install(translator);
}

void installOwn(const QString &name, const QString &folder)
{
    auto *translator = new OwnCatalogue;
    if (!translator->read(folder + u'/' + name + QStringLiteral(".qm"))) {
        delete translator; // a language not installed keeps the source texts
        return;
    }
    install(translator);
}

} // namespace

void removeLanguage()
{
    Installed &s = installed();
    for (QTranslator *translator : std::as_const(s.translators)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    s.translators.clear();
    setDisplayLanguage(1);
    if (s.before)
        QLocale::setDefault(*std::exchange(s.before, std::nullopt));
}

void applyLanguage(int language, const QString &folder)
{
    removeLanguage();
    installed().before = QLocale();
    const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    switch (language) {
    case 2:
        QLocale::setDefault(QLocale(QLocale::Spanish));
        install(QStringLiteral("qtbase_es"), qt);
        install(new KeyNames(QStringLiteral("Intro")));
        installOwn(QStringLiteral("nuvra_roteirizacao_es"), folder);
        break;
    case 3:
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        install(QStringLiteral("qtbase_en"), qt);
        installOwn(QStringLiteral("nuvra_roteirizacao_en"), folder);
        break;
    default:
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        install(QStringLiteral("qtbase_pt_BR"), qt);
        install(new KeyNames(QStringLiteral("Enter")));
        break;
    }
    setDisplayLanguage(language);
}

int languageFromName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n.startsWith(u"es"))
        return 2;
    if (n.startsWith(u"en"))
        return 3;
    if (n.startsWith(u"pt"))
        return 1;
    return 0;
}

int languageFromEnvironment()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (value.isEmpty())
            continue;
        const int language = languageFromName(value);
        return language == 0 ? 1 : language; // the first one set decides
    }
    return 1;
}

} // namespace nuvra::frame
