/*
 * Maps a stored inconsistency text back to its catalogue entry so it can be shown in the session's
 * language. A table built once from every stored constant keeps texts without placeholders in a
 * hash. Each text with placeholders becomes an anchored regular expression with one capture group
 * per placeholder. shownText tries an exact fixed text first, then the patterns in textosGuardados
 * order. It then fills the translation's placeholders from the captured values in a single pass.
 */
#include "planners/common/storedtexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace nuvra::planners {

namespace {

// A placeholder at i ("%1".."%99", as QString::arg reads them): its number
// and length, or 0.
int placeholder(const QString &text, qsizetype i, qsizetype &length)
{
    // A "%" at the end of the text or before a non-digit is literal text; "%0" yields 0, so the
    // caller also treats it as literal.
    if (text[i] != u'%' || i + 1 >= text.size() || !text[i + 1].isDigit())
        return 0;
    int n = text[i + 1].digitValue();
    length = 2;
    // At most two digits are read: in "%123" the placeholder is %12 with length 3, and "3" stays
    // literal.
    if (i + 2 < text.size() && text[i + 2].isDigit()) {
        n = n * 10 + text[i + 2].digitValue();
        length = 3;
    }
    return n;
}

struct Padrao {
    const char *fonte;
    QRegularExpression expressao; // the whole text, one group per placeholder
    QList<int> numeros;           // the placeholder of each group
};

struct Tabela {
    QHash<QString, const char *> fixos; // texts without values
    std::vector<Padrao> padroes;

    Tabela()
    {
        for (const char *fonte : textosGuardados()) {
            const QString texto = QString::fromUtf8(fonte);
            QString re;
            QList<int> numeros;
            qsizetype literal = 0;
            for (qsizetype i = 0; i < texto.size(); ++i) {
                qsizetype length = 0;
                if (const int n = placeholder(texto, i, length)) {
                    // The literal run since the previous placeholder is escaped so its characters
                    // match as written; each placeholder becomes a greedy group.
                    re += QRegularExpression::escape(texto.mid(literal, i - literal)) + QStringLiteral("(.*)");
                    numeros << n;
                    // Skips the placeholder's remaining characters; literal then marks where the
                    // next literal run starts.
                    i += length - 1;
                    literal = i + 1;
                }
            }
            // Texts without placeholders are matched by exact lookup, never by expression.
            if (numeros.isEmpty()) {
                fixos.insert(texto, fonte);
                continue;
            }
            re += QRegularExpression::escape(texto.mid(literal));
            // The anchored pattern must match the whole stored text, and
            // DotMatchesEverythingOption lets a value hold line breaks.
            padroes.push_back({fonte,
                               QRegularExpression(QRegularExpression::anchoredPattern(re),
                                                  QRegularExpression::DotMatchesEverythingOption),
                               numeros});
        }
    }
};

const Tabela &tabela()
{
    // Built on first use; a function-local static is initialised once, even when the first calls
    // are concurrent.
    static const Tabela t;
    return t;
}

// The translation with each placeholder replaced by its value at once, so a
// value holding "%2" stays as it came.
QString preenche(const QString &traducao, const QHash<int, QString> &valores)
{
    QString out;
    out.reserve(traducao.size() + 32);
    for (qsizetype i = 0; i < traducao.size(); ++i) {
        qsizetype length = 0;
        const int n = placeholder(traducao, i, length);
        // A placeholder the translation has but the pattern captured no value for stays as
        // written.
        if (n && valores.contains(n)) {
            out += valores.value(n);
            i += length - 1;
        } else {
            out += traducao[i];
        }
    }
    return out;
}

} // namespace

const QList<const char *> &textosGuardados()
{
    static const QList<const char *> todos{
        guardados::pedidoOutraEmpresa, guardados::pedidoVinculado,    guardados::pedidoCancelado,
        guardados::veiculoNaoCadastrado, guardados::outroIdRoute,     guardados::placaNaoCadastrada,
        guardados::semCategoriaViagem,   guardados::semFornecedor,
    };
    return todos;
}

QString shownText(const QString &stored)
{
    const Tabela &t = tabela();
    if (const auto it = t.fixos.constFind(stored); it != t.fixos.cend())
        return QCoreApplication::translate("StoredTexts", *it);
    for (const Padrao &p : t.padroes) {
        const QRegularExpressionMatch m = p.expressao.match(stored);
        if (!m.hasMatch())
            continue;
        const QString traducao = QCoreApplication::translate("StoredTexts", p.fonte);
        // translate returns the source when there is no translation, so the stored text is
        // returned unchanged rather than rebuilt.
        if (traducao == QString::fromUtf8(p.fonte))
            return stored; // Portuguese, or not translated
        QHash<int, QString> valores;
        // Group g+1 holds the value of placeholder numeros[g], so a translation may put %2 before
        // %1.
        for (int g = 0; g < p.numeros.size(); ++g)
            valores.insert(p.numeros[g], m.captured(g + 1));
        return preenche(traducao, valores);
    }
    return stored;
}

} // namespace nuvra::planners
