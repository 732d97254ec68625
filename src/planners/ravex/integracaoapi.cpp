/*
 * Provides the machinery every integration flow runs on: reading the company's parameter row,
 * finding and caching integration resources, getting a bearer token (reusing the one cached in the
 * database for 120 minutes after the resource's pointer, or asking for a new one), calling a
 * resource over HTTP, sorting its answer into success, refusal or error, and writing the
 * integration log. executa wraps a flow, catches its aborts and failures and logs them against the
 * last resource abreRecurso opened. chamaRecurso builds and sends the request described by a
 * Chamada, and conclui turns the Resposta into a logged success or a recorded pendency. Every
 * password and token met is kept in m_segredos and removed through semSegredos from each text that
 * is logged or shown. Small JSON walkers read raw answer text in document order.
 */
#include "planners/ravex/integracaoapi.h"

#include "db/connection.h"
#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/userio.h"
#include "frame/core/workstation.h"
#include "net/serviceclient.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QScopeGuard>
#include <QUrl>

#include <climits>
#include <cmath>
#include <QCoreApplication>

namespace {
// Gives tr() the context PlannersRavex, the same context the QT_TRANSLATE_NOOP markers below use,
// so both kinds of text are looked up in one translation table.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersRavex)
};
} // namespace

namespace nuvra::planners::ravex {

namespace {

// Must match the SQL pattern 'DD/MM/YYYY HH24:MI:SS': ponteiro_integracao is written in this form
// and validade_token is parsed back with it.
const QString timestampFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

QString agora()
{
    return QDateTime::currentDateTime().toString(timestampFormat);
}

// The exchange timeout in milliseconds, read from NUVRA_RAVEX_TIMEOUT_S in seconds: "2.5" gives
// 2500 and "0.0001" rounds to 0 and is raised to 1. An unset, non-numeric, zero, negative or too
// large value gives 30000.
int timeoutMs()
{
    bool ok = false;
    const double seconds = qEnvironmentVariable("NUVRA_RAVEX_TIMEOUT_S").toDouble(&ok);
    if (ok && seconds > 0 && seconds * 1000 < INT_MAX)
        return std::max(1, int(std::lround(seconds * 1000)));
    return 30000;
}


// A cursor over a JSON text already known to be valid, for the lookups that
// need members in document order, which QJsonObject does not keep.
class JsonCursor {
public:
    // Only a reference to the text is kept, so the string must outlive the cursor. membroJson and
    // elementosJson build and use the cursor within one expression.
    explicit JsonCursor(const QString &text) : m_text(text) {}

    // The value's text of the object's first member named key; empty when none.
    QString membro(const QString &key)
    {
        // The scan starts at the beginning on every call. Only top-level members are matched,
        // because skipValue steps over a nested object whole. For {"a":1,"b":{"c":2}}, membro("b")
        // gives {"c":2}. A string value keeps its quotes, so a member that is present always
        // yields non-empty text, even when its value is "".
        m_pos = 0;
        skipSpace();
        if (peek() != u'{')
            return {};
        ++m_pos;
        skipSpace();
        while (peek() == u'"') {
            const QString name = string();
            skipSpace();
            // Valid JSON guarantees a colon here, so the position is simply advanced past it.
            ++m_pos; // :
            skipSpace();
            const qsizetype from = m_pos;
            skipValue();
            // Names are compared after unescaping. Because the first match returns, a duplicated
            // key gives the earlier value.
            if (name == key)
                return m_text.mid(from, m_pos - from);
            skipSpace();
            if (peek() == u',') {
                ++m_pos;
                skipSpace();
            }
        }
        return {};
    }

    // The elements' texts of an array.
    QStringList elementos()
    {
        // Each element comes back as raw text. For [1,"x",{}] the result is 1, "x" with its
        // quotes, and {}. Text that is not an array gives an empty list.
        QStringList out;
        m_pos = 0;
        skipSpace();
        if (peek() != u'[')
            return out;
        ++m_pos;
        skipSpace();
        while (m_pos < m_text.size() && peek() != u']') {
            const qsizetype from = m_pos;
            skipValue();
            out << m_text.mid(from, m_pos - from);
            skipSpace();
            if (peek() == u',') {
                ++m_pos;
                skipSpace();
            }
        }
        return out;
    }

protected:
    // Past the end this returns a null QChar, which matches no token, so every loop that tests
    // peek() stops there.
    QChar peek() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }
    void skipSpace()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == u' ' || m_text[m_pos] == u'\t' || m_text[m_pos] == u'\n' ||
                                         m_text[m_pos] == u'\r'))
            ++m_pos;
    }
    QString string()
    {
        QString out;
        ++m_pos; // "
        while (m_pos < m_text.size() && m_text[m_pos] != u'"') {
            QChar c = m_text[m_pos++];
            if (c != u'\\') {
                out += c;
                continue;
            }
            c = m_text[m_pos++];
            switch (c.unicode()) {
            case 'b': out += u'\b'; break;
            case 'f': out += u'\f'; break;
            case 'n': out += u'\n'; break;
            case 'r': out += u'\r'; break;
            case 't': out += u'\t'; break;
            case 'u': out += QChar(char16_t(m_text.mid(m_pos, 4).toUShort(nullptr, 16))); m_pos += 4; break;
            default: out += c;
            }
        }
        ++m_pos; // "
        return out;
    }
    // A number, true, false or null as written.
    QString scalar()
    {
        const qsizetype from = m_pos;
        // A scalar ends at a delimiter or whitespace: in 12.5} this returns 12.5.
        while (m_pos < m_text.size() && !QStringLiteral(",}] \t\r\n").contains(m_text[m_pos]))
            ++m_pos;
        return m_text.mid(from, m_pos - from);
    }
    // Leaves m_pos just past the value, whatever its kind.
    void skipValue()
    {
        const QChar c = peek();
        if (c == u'"') {
            string();
        } else if (c == u'{' || c == u'[') {
            // The loop starts on the opening bracket, which sets depth to 1, and ends after the
            // matching close. Strings are consumed whole by string(), so brackets inside string
            // literals are not counted.
            int depth = 0;
            do {
                const QChar d = peek();
                if (d == u'"') {
                    string();
                    continue;
                }
                if (d == u'{' || d == u'[')
                    ++depth;
                else if (d == u'}' || d == u']')
                    --depth;
                ++m_pos;
            } while (depth > 0 && m_pos < m_text.size());
        } else {
            scalar();
        }
    }

    const QString &m_text;
    qsizetype m_pos = 0;
};

// The walk of getCamposJsonString over text already known to be one valid
// JSON object: pairs in document order.
class CampoWalker : JsonCursor {
public:
    // m_wanted is a reference too. getCamposJsonString passes a temporary that lives until find()
    // returns within the same expression.
    CampoWalker(const QString &text, const QString &wanted) : JsonCursor(text), m_wanted(wanted) {}

    // Go continues the walk. Stop means a non-empty match was found. Empty means an array did not
    // begin with an object, which ends the whole search with an empty result.
    enum Step { Go, Stop, Empty };

    // A depth-first walk in document order. Keys are trimmed and compared case-insensitively, and
    // only keys holding scalars or strings can match. A matched empty value is recorded but the
    // walk goes on, so a later non-empty one wins: {"success":"","data":{"success":true}} gives
    // true. Strings come back unquoted and unescaped, and literals come back as written.
    QString find()
    {
        m_pos = 0;
        skipSpace();
        // With Empty, anything recorded is dropped. {"ids":[1,2],"success":true} therefore gives
        // an empty result, because the array ends the search before success is reached.
        if (object() == Empty)
            return {};
        return m_result;
    }

private:
    // Expects m_pos on '{' and leaves it past the matching '}'.
    Step object()
    {
        ++m_pos; // {
        skipSpace();
        while (peek() == u'"') {
            const QString key = string();
            skipSpace();
            ++m_pos; // :
            skipSpace();
            const QChar c = peek();
            Step step = Go;
            if (c == u'{') {
                step = object();
            } else if (c == u'[') {
                step = array();
            } else {
                const QString value = c == u'"' ? string() : scalar();
                if (key.trimmed().compare(m_wanted, Qt::CaseInsensitive) == 0) {
                    m_result = value;
                    if (!value.isEmpty())
                        step = Stop;
                }
            }
            if (step != Go)
                return step;
            skipSpace();
            if (peek() == u',') {
                ++m_pos;
                skipSpace();
            }
        }
        ++m_pos; // }
        return Go;
    }
    // The first element only, and only an object.
    Step array()
    {
        ++m_pos; // [
        skipSpace();
        if (peek() != u'{')
            return Empty;
        // Only the first element is walked. The remaining elements are skipped unread, so keys
        // inside them are never matched.
        const Step step = object();
        if (step != Go)
            return step;
        skipSpace();
        while (peek() == u',') {
            ++m_pos;
            skipSpace();
            skipValue();
            skipSpace();
        }
        ++m_pos; // ]
        return Go;
    }

    const QString &m_wanted;
    QString m_result;
};

// True only when the whole text parses as a JSON object. An array, a scalar or empty text gives
// false.
bool isJsonObject(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && doc.isObject();
}

} // namespace

// Null or invalid values give empty text. Numbers use the shortest form with the workstation's
// decimal separator: 12.5 gives "12,5" when the separator is ',', and 3.0 gives "3". Every other
// type goes through toString().
QString textoCampo(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return numeroTexto(v.toDouble()).replace(u'.', frame::workstation().decimalSeparator);
    default:
        return v.toString();
    }
}

QString getCamposJsonString(const QString &json, const QString &value)
{
    QString ascii = json;
    for (QChar &c : ascii)
        if (c.unicode() > 127)
            c = u'?';
    if (!isJsonObject(ascii))
        return {};
    return CampoWalker(ascii, value.trimmed()).find();
}

// Does no validation: the caller must already know the text is valid JSON.
QString membroJson(const QString &json, const QString &key)
{
    return JsonCursor(json).membro(key);
}

QStringList elementosJson(const QString &json)
{
    return JsonCursor(json).elementos();
}

// Indexes 0 to 4 name the kind of call. Any other value gives an empty string through value().
QString tipoChamada(int tipo)
{
    static const QStringList words = {QStringLiteral("INCLUSÃO"), QStringLiteral("ALTERAÇÃO"), QStringLiteral("CONSULTA"),
                                      QStringLiteral("EXCLUSÃO"), QStringLiteral("PATCH")};
    return words.value(tipo);
}

// For example, 201 is concluded and 404 is pending on the client side. 415 to 499, 0 and any other
// unlisted code give ERRO DESCONHECIDO. 999 is the code pendencia sets.
QString situacaoIntegracao(int status)
{
    if (status >= 200 && status <= 299)
        return QStringLiteral("Integração Concluida");
    if (status >= 300 && status <= 414)
        return QStringLiteral("Integração Pendente (Cliente)");
    if (status >= 500 && status <= 511)
        return QStringLiteral("Integração Pendente (Servidor)");
    if (status == 999)
        return QStringLiteral("Integração Pendente (Falha)");
    return QStringLiteral("ERRO DESCONHECIDO");
}

// Returns the Portuguese source, for storage, and its translation, for display. The lookup only
// finds a translation when the literal was marked with QT_TRANSLATE_NOOP under PlannersRavex.
TextoDuplo textoDuplo(const char *fonte)
{
    return {QString::fromUtf8(fonte), Tr::tr(fonte)};
}

// Fixed notation with the shortest digits that round-trip and no exponent: 1e6 gives "1000000".
// The separator is always '.', whatever the locale.
QString numeroTexto(double n)
{
    return QString::number(n, 'f', QLocale::FloatingPointShortest);
}

// Fields are written in the given order with JSON-escaped names. Booleans become JSON literals and
// everything else, numbers included, becomes a JSON string through textoCampo:
// {{"qtd",2.5},{"ativo",true}} gives {"qtd":"2,5","ativo":true} when the separator is ','. A null
// value becomes "".
QByteArray textoJson(const CorpoJson &corpo)
{
    QString out = QStringLiteral("{");
    for (const CampoJson &c : corpo) {
        // The text is longer than "{" once a field has been written, so every field but the first
        // is preceded by a comma.
        if (out.size() > 1)
            out += u',';
        out += net::jsonString(c.nome) + u':';
        if (c.valor.metaType().id() == QMetaType::Bool)
            out += c.valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else
            out += net::jsonString(textoCampo(c.valor));
    }
    out += u'}';
    return out.toUtf8();
}

IntegracaoApi::IntegracaoApi(db::Connection &session, int codigoEmpresa, LogLines &log, frame::Progress *progress)
    : vCodigoEmpresa(codigoEmpresa), m_session(session), m_log(log), m_progress(progress)
{
    // m_colunas and m_parametros are filled in parallel, one entry per selected column. When the
    // company has no row, every parameter is a null QVariant, m_layout is empty and vIdApi keeps
    // its default.
    db::Query q(m_session, QStringLiteral(
        "select layout_integracao, id_api_carga_pathfind, id_api_carga_trafegus, codigo_pgr_padrao, id_api_ravex,"
        " id_empresa_ravex, id_embarcador_ravex from nuvra_ven.parametros where codigo_empresa = :empresa"));
    q.bind(QStringLiteral("empresa"), codigoEmpresa).exec();
    for (int c = 0; c < q.columnCount(); ++c) {
        m_colunas << q.columnName(c);
        m_parametros << (q.isEmpty() ? QVariant() : q.value(0, c));
    }
    m_layout = parametro(QStringLiteral("layout_integracao")).toString();
    // The layout letter chooses which API id applies: P, T or X. Any other letter leaves vIdApi
    // untouched.
    const char *coluna = m_layout == u"P" ? "id_api_carga_pathfind"
                         : m_layout == u"T" ? "id_api_carga_trafegus"
                         : m_layout == u"X" ? "id_api_ravex"
                                            : nullptr;
    if (coluna)
        vIdApi = parametro(QLatin1String(coluna)).toInt();
}

IntegracaoApi::~IntegracaoApi() = default;

// Column names are matched case-insensitively. A name that is not among the columns selected in
// the constructor throws logic_error.
QVariant IntegracaoApi::parametro(const QString &coluna) const
{
    for (qsizetype i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(coluna, Qt::CaseInsensitive) == 0)
            return m_parametros[i];
    throw std::logic_error("unknown parameter column " + coluna.toStdString());
}

void IntegracaoApi::exibirLog(const QString &texto, LogColour cor)
{
    m_log.exibirLog(semSegredos(texto), cor);
}

QString IntegracaoApi::semSegredos(const QString &texto) const
{
    // When there are no secrets, or the text is empty, the text is returned unchanged.
    return m_segredos.isEmpty() || texto.isEmpty() ? texto : net::withoutSecrets(texto, m_segredos);
}

// Adds the password, the token and the user:password pair, each once. Empty strings are never
// added, so nothing gets masked by an empty pattern. The pair is added only when a password
// exists.
void IntegracaoApi::guardaSegredos(const RecursoApi &r)
{
    const auto keep = [this](const QString &s) {
        if (!s.isEmpty() && !m_segredos.contains(s))
            m_segredos << s;
    };
    keep(r.senha.toString());
    keep(r.token.toString());
    if (!r.senha.isNull())
        keep(r.usuario.toString() + u':' + r.senha.toString());
}

// Marks the run as pending with status 999 and no sent body, so the row executa writes reads
// "Integração Pendente (Falha)". Callers usually throw SilentAbort right after.
void IntegracaoApi::pendencia(const QString &identificador, const QString &mensagem)
{
    vStatusCode = 999;
    vJsonEnvio.clear();
    vIdentificador = identificador;
    exibirLog(mensagem, LogColour::Red);
}

// Each check that fails records a pendency and makes the result false, and a later failure
// overwrites the identifier of an earlier one. For P, a missing API does not stop the order
// checks. The int argument is ignored.
bool IntegracaoApi::ValidaParametrizacao(const QString &AIntegracao, int)
{
    bool result = true;
    const auto falhou = [&](const QString &texto, const QString &mensagem) {
        pendencia(texto, mensagem);
        result = false;
    };
    const QString semApi = Tr::tr("Atenção, API para comunicação com sistema de monitoramento não parametrizada. "
                                          "Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento");
    const QString naoEncontrada = QStringLiteral("API não encontrada");
    if (AIntegracao == u"P") {
        if (parametro(QStringLiteral("id_api_carga_pathfind")).isNull())
            falhou(naoEncontrada, semApi);
        // Finds orders of the current romaneio that have no rota_monitoramento_id. The first one
        // by sequence is named in the message.
        db::Query semId(m_session, QStringLiteral(
            "select p.rota_monitoramento_id, p.sequencial_pedido from nuvra_ven.pedido p"
            " join nuvra_ven.romaneio r on r.sequencial_romaneio = p.sequencial_romaneio"
            " where nullif(p.rota_monitoramento_id, '') is null and p.codigo_empresa = :empresa"
            " and r.sequencial_romaneio = :romaneio order by p.sequencial_pedido"));
        semId.bind(QStringLiteral("empresa"), vCodigoEmpresa).bind(QStringLiteral("romaneio"), vSequencialRomaneio).exec();
        if (!semId.isEmpty())
            falhou(QStringLiteral("Pedido sem id de monitoramento"),
                   Tr::tr("Atenção, pedido %1 não possui id de monitoramento informado ")
                       .arg(numeroTexto(semId.toDouble(QStringLiteral("sequencial_pedido")))));
        // The POI check runs only when nothing has failed yet.
        if (result) {
            db::Query poi(m_session, QStringLiteral(
                "select p.rota_monitoramento_id, p.rota_monitoramento_poi from nuvra_ven.pedido p"
                " join nuvra_ven.romaneio r on r.sequencial_romaneio = p.sequencial_romaneio"
                " where nullif(p.rota_monitoramento_poi, '') is not null and p.codigo_empresa = :empresa"
                " and r.sequencial_romaneio = :romaneio group by p.rota_monitoramento_id, p.rota_monitoramento_poi"));
            poi.bind(QStringLiteral("empresa"), vCodigoEmpresa).bind(QStringLiteral("romaneio"), vSequencialRomaneio).exec();
            // The order named is the previous query's, which found none.
            if (poi.isEmpty())
                falhou(QStringLiteral("Pedido sem poi de monitoramento"),
                       Tr::tr("Atenção, pedido  não possui poi de monitoramento informado "));
        }
    } else if (AIntegracao == u"T") {
        if (parametro(QStringLiteral("id_api_carga_trafegus")).isNull())
            falhou(naoEncontrada, semApi);
        else if (parametro(QStringLiteral("codigo_pgr_padrao")).isNull())
            falhou(QStringLiteral("Código PGR Padrão não encontrada"),
                   Tr::tr("Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não "
                                  "parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento"));
    } else if (AIntegracao == u"X") {
        if (parametro(QStringLiteral("id_api_ravex")).isNull())
            falhou(naoEncontrada, semApi);
    }
    return result;
}

RecursoApi IntegracaoApi::abreRecurso(const QString &nomeRecurso, int idApi)
{
    // The cache key is the upper-cased name and the API id, such as LOGIN|3. Only rows that were
    // found are cached, so a missing resource is queried again on each call.
    const QString chave = nomeRecurso.toUpper() + u'|' + QString::number(idApi);
    if (const auto it = m_recursos.constFind(chave); it != m_recursos.cend()) {
        m_abriuRecurso = true;
        m_ultimoRecurso = *it;
        return *it;
    }
    // The full address is the API's url followed by the resource's stored_procedure. dataInicial
    // is filled only when the pointer has the exact timestamp form.
    db::Query q(m_session, QStringLiteral(R"(
        select a.id_integracao_api, a.nome as integracao, nullif(trim(a.dominio), '') as operador,
               nullif(trim(a.usuario), '') as usuario, nullif(trim(a.senha), '') as senha,
               nullif(trim(a.token), '') as token, upper(r.nome_recurso) as nome_recurso,
               coalesce(a.url, '') || coalesce(r.stored_procedure, '') as recurso, r.id_integracao_recurso,
               case when r.ponteiro_integracao ~ '^\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2}$'
                    then to_char(to_timestamp(r.ponteiro_integracao, 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')
               end as "dataInicial"
          from nuvra_mat.integracao_recurso r
          join nuvra_mat.integracao_api a on a.id_integracao_api = r.id_integracao_api
         where upper(r.nome_recurso) = upper(:nome_recurso) and r.id_integracao_api = :id_integracao_api
         order by r.id_integracao_recurso
         limit 1)"));
    q.bind(QStringLiteral("nome_recurso"), nomeRecurso).bind(QStringLiteral("id_integracao_api"), idApi).exec();
    RecursoApi r;
    if (!q.isEmpty()) {
        r.existe = true;
        r.idIntegracaoApi = q.value(QStringLiteral("id_integracao_api")).toInt();
        r.idIntegracaoRecurso = q.toDouble(QStringLiteral("id_integracao_recurso"));
        r.integracao = q.text(QStringLiteral("integracao"));
        r.operador = q.text(QStringLiteral("operador"));
        r.usuario = q.value(QStringLiteral("usuario"));
        r.senha = q.value(QStringLiteral("senha"));
        r.token = q.value(QStringLiteral("token"));
        r.nomeRecurso = q.text(QStringLiteral("nome_recurso"));
        r.recurso = q.text(QStringLiteral("recurso"));
        r.dataInicial = q.text(QStringLiteral("dataInicial"));
        guardaSegredos(r);
        m_recursos.insert(chave, r);
    }
    // m_ultimoRecurso is set even when no row exists. executa reads it to decide whether a failure
    // row can be written.
    m_abriuRecurso = true;
    m_ultimoRecurso = r;
    return r;
}

// Any failure of nextval, such as an unknown sequence or a database error, is rethrown as
// FalhaRavex naming the trimmed sequence.
double IntegracaoApi::Sequence(const QString &ANome_Sequence)
{
    const QString name = ANome_Sequence.trimmed();
    try {
        return db::Query::scalar(m_session, QStringLiteral("select nextval(:nome::regclass)"), {{QStringLiteral("nome"), name}})
            .toDouble();
    } catch (const std::exception &) {
        throw FalhaRavex(textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "Sequence %1 não existe!")).arg(name));
    }
}

void IntegracaoApi::gravarLogIntegracao(const QString &recurso, int tipo, const QString &descricao,
                                        const QString &retorno, const QString &envio, const QString &chave, int status,
                                        int idApi, const Gravacao *gravacao)
{
    // The identifier is the description plus the kind of call, for example "Pedido INCLUSÃO" for
    // tipo 0. An empty description leaves the kind alone.
    const QString kind = tipoChamada(tipo);
    const QString quando = agora();
    const QString identificador = descricao.isEmpty() ? kind : descricao + u' ' + kind;
    // The row and the resource's pointer in one statement: the pointer is
    // what dates the cached token for every workstation.
    const QString grava =
        gravacao ? QStringLiteral("g as (update %1 set id_integracao_ravex = nullif(:gid, '') where %2 = :gchave),")
                       .arg(gravacao->tabela, gravacao->coluna)
                 : QString();
    // The log row is inserted only when the resource row exists. The pointer is updated only for
    // the rows the insert returned, so a missing resource writes nothing. resolve is 0 for 2xx
    // answers and 1 otherwise.
    db::Query q(m_session, QStringLiteral("with ") + grava + QStringLiteral(R"(
        r as (
          select r.id_integracao_recurso
            from nuvra_mat.integracao_recurso r
            join nuvra_mat.integracao_api a on a.id_integracao_api = r.id_integracao_api
           where upper(r.nome_recurso) = upper(:recurso) and r.id_integracao_api = :api
           order by r.id_integracao_recurso
           limit 1),
        l as (
          insert into nuvra_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, identificador,
                                                chave, situacao, json_envio, json_retorno, mensagem_retorno,
                                                resolve_integracao)
          select nextval('nuvra_mat.sq_integracao_log'), r.id_integracao_recurso, :agora, left(:identificador, 500),
                 left(nullif(:chave, ''), 200), :situacao, nullif(:envio, ''), nullif(:retorno, ''),
                 nullif(:retorno, ''), :resolve
            from r
          returning id_integracao_recurso)
        update nuvra_mat.integracao_recurso set ponteiro_integracao = :agora
         where id_integracao_recurso in (select id_integracao_recurso from l))"));
    q.bind(QStringLiteral("recurso"), recurso)
        .bind(QStringLiteral("api"), idApi)
        .bind(QStringLiteral("agora"), quando)
        .bind(QStringLiteral("identificador"), semSegredos(identificador))
        .bind(QStringLiteral("chave"), semSegredos(chave))
        .bind(QStringLiteral("situacao"), situacaoIntegracao(status))
        .bind(QStringLiteral("envio"), semSegredos(envio))
        .bind(QStringLiteral("retorno"), semSegredos(retorno))
        .bind(QStringLiteral("resolve"), status >= 200 && status <= 299 ? 0 : 1);
    if (gravacao)
        q.bind(QStringLiteral("gid"), gravacao->id).bind(QStringLiteral("gchave"), gravacao->valor);
    q.exec();
    // The cached resource receives the same timestamp, so later reads in this run agree with the
    // database.
    if (const auto it = m_recursos.find(recurso.toUpper() + u'|' + QString::number(idApi)); it != m_recursos.end())
        it->dataInicial = quando;
}

namespace {

// What went wrong when no usable answer came: kept in Portuguese, shown in
// the user's language.
TextoDuplo semResposta(const net::Result &r, const QString &servico, const QUrl &url, int timeout)
{
    const QString where = net::shownUrl(url);
    switch (r.outcome) {
    case net::Outcome::Cancelled:
        return textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "A chamada ao serviço %1 em %2 foi interrompida."))
            .arg(servico, where);
    case net::Outcome::TimedOut:
        // The timeout is shown in seconds: 2500 ms gives 2.5.
        return textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "O serviço %1 em %2 não respondeu em %3 segundos."))
            .arg(servico, where, QString::number(timeout / 1000.0));
    case net::Outcome::TooLarge:
        return textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "A resposta do serviço %1 em %2 é grande demais (%3)."))
            .arg(servico, where, r.cause);
    default:
        return textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "Não foi possível comunicar com o serviço %1 em %2: %3"))
            .arg(servico, where, r.cause);
    }
}

} // namespace

// One exchange with the service: its secrets held back from every text,
// the progress panel painting and able to stop the call while it waits.
net::Result IntegracaoApi::troca(const net::Request &request, const QString &integracao, const QString &rotulo)
{
    // The client is created once and reused. Its service name, timeout and secrets are set again
    // before every exchange.
    if (!m_client)
        m_client = std::make_unique<net::ServiceClient>(QString());
    net::ServiceClient &client = *m_client;
    client.service = QStringLiteral("Serviço ") + integracao;
    client.timeoutMs = timeoutMs();
    for (const QString &s : std::as_const(m_segredos))
        client.addSecret(s);
    // Without a progress panel the call simply blocks until it returns.
    if (!m_progress)
        return client.exchange(request);
    m_progress->setLabel(rotulo);
    m_progress->paint();
    client.whileWaiting = [this] { m_progress->paint(); };
    client.stopRequested = [this] { return !m_progress->keepWaiting(); };
    // The guard detaches both callbacks whether the exchange returns or throws, so they never
    // outlive the wait they serve.
    const auto over = qScopeGuard([&] {
        m_progress->waitOver();
        client.whileWaiting = nullptr;
        client.stopRequested = nullptr;
    });
    return client.exchange(request);
}

IntegracaoApi::Resposta IntegracaoApi::chamaRecurso(const Chamada &chamada, int idApi)
{
    exibirLog(chamada.progresso, LogColour::Black);
    const RecursoApi r = abreRecurso(chamada.recurso, idApi);
    // A missing resource or missing credentials records a pendency and throws SilentAbort, which
    // ends the flow inside executa.
    if (!r.existe || r.usuario.isNull() || r.senha.isNull()) {
        pendencia(QStringLiteral("Autenticação Pendente"),
                  Tr::tr("Atenção, recurso login não parametrizado no Console de Integração"));
        throw frame::SilentAbort();
    }
    if (r.nomeRecurso != chamada.recurso.toUpper()) {
        pendencia(QStringLiteral("Recurso Pendente"), Tr::tr("Atenção, recurso %1 não parametrizado na API %2, verifique no console de Integração.")
                                                          .arg(chamada.recurso)
                                                          .arg(idApi));
        throw frame::SilentAbort();
    }
    QString endereco = r.recurso;
    // Each marker in the resource's address is replaced by its value, percent-encoded. consulta is
    // appended exactly as given.
    for (const auto &[marca, valor] : chamada.trocas)
        endereco.replace(marca, QString::fromLatin1(QUrl::toPercentEncoding(valor)));
    // A CNPJ keeps its punctuation; what would end the path is encoded.
    endereco += QString::fromLatin1(QUrl::toPercentEncoding(chamada.acrescimo, "/"));
    endereco += chamada.consulta;

    Resposta resposta;
    // A GET sends "{}". resposta.corpo keeps what was sent so the failure path can record it.
    const QByteArray corpo = chamada.metodo == "GET" ? QByteArray("{}") : textoJson(chamada.corpo);
    resposta.corpo = QString::fromUtf8(corpo);

    net::Request request;
    request.method = chamada.metodo;
    request.url = QUrl(endereco);
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    request.body = corpo;
    // Basic credentials when Autenticacao chose them, otherwise a bearer header when a token is
    // held, otherwise no authorization at all.
    if (m_basic) {
        request.basicAuth = true;
        request.user = m_usuario;
        request.password = m_senha;
    } else if (!accessToken.isEmpty()) {
        request.headers.append({"Authorization", "Bearer " + accessToken.toUtf8()});
    }
    const net::Result result = troca(request, r.integracao, chamada.progresso);
    // No answer at all: the error text is stored in Portuguese and shown translated.
    if (!result.answered()) {
        resposta.erro = true;
        const TextoDuplo erro = semResposta(result, r.integracao, request.url, timeoutMs());
        resposta.conteudo = erro.guardado;
        resposta.mostrado = erro.mostrado;
        return resposta;
    }
    resposta.status = result.status;
    resposta.conteudo = result.text();
    // A 3xx answer is never followed. It becomes an error that names the Location when one is
    // given.
    if (result.status >= 300 && result.status <= 399) {
        const QString para = QString::fromUtf8(result.header("Location"));
        const TextoDuplo t =
            para.isEmpty()
                ? textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "HTTP %1: redirecionamento não seguido. %2"))
                      .arg(QString::number(result.status), resposta.conteudo)
                : textoDuplo(QT_TRANSLATE_NOOP("PlannersRavex", "HTTP %1: redirecionamento para %2 não seguido. %3"))
                      .arg(QString::number(result.status), para, resposta.conteudo);
        resposta.conteudo = t.guardado.trimmed();
        resposta.mostrado = t.mostrado.trimmed();
        resposta.erro = true;
        return resposta;
    }
    // An empty body is replaced by the exchange's cause, so the log has text. Such a body then
    // fails the object test below.
    if (resposta.conteudo.isEmpty())
        resposta.conteudo = result.cause;
    // A server error, or an answer that is no JSON object, is an error of
    // the call, not a refusal.
    if (result.status >= 500 || !isJsonObject(resposta.conteudo)) {
        resposta.erro = true;
        return resposta;
    }
    // Success needs status 200 and a "success" value whose text is exactly true; JSON true and the
    // string "true" both give that. A 4xx JSON object is neither success nor error: it is a
    // refusal.
    resposta.sucesso = result.status == 200 && getCamposJsonString(resposta.conteudo, QStringLiteral("success")) == u"true";
    return resposta;
}

// Records the answer's status, the sent body without secrets and the pending identifier, for
// executa's failure row, then shows the message in red.
void IntegracaoApi::falha(const Resposta &resposta, const QString &pendente, const QString &mensagem)
{
    vStatusCode = resposta.status;
    vJsonEnvio = semSegredos(resposta.corpo);
    vIdentificador = pendente;
    exibirLog(mensagem, LogColour::Red);
}

// On success the log row is written with the Gravacao, which stores Ravex's identifier in the
// record in the same statement. Otherwise d.falha is filled with the answer's text, or with the
// database error when logging failed. With abortaNaFalha it throws so that executa writes the
// failure row; without it, it returns false so the caller can go on.
bool IntegracaoApi::conclui(const Chamada &chamada, const Resposta &resposta, int idApi, const Desfecho &d,
                            const Gravacao &gravacao)
{
    QString erro = resposta.texto();
    if (resposta.sucesso) {
        try {
            vStatusCode = 200;
            gravarLogIntegracao(chamada.recurso, 0, d.descricao, resposta.conteudo,
                                resposta.corpo, d.chave, 200, idApi, &gravacao);
            if (!d.linhaVerde.isEmpty())
                exibirLog(d.linhaVerde, LogColour::Green);
            return true;
        } catch (const std::exception &e) {
            // Ravex has it, the database did not take it: the failure path.
            erro = frame::errorText(e);
        }
    }
    falha(resposta, d.pendente, d.falha.arg(erro));
    if (d.abortaNaFalha)
        throw frame::SilentAbort();
    return false;
}

bool IntegracaoApi::Autenticacao(const QString &ARecurso, int AIdAPI)
{
    bool result = true;
    const RecursoApi r = abreRecurso(ARecurso, AIdAPI);
    // Missing credentials make the result false, but a token is still fetched below.
    if (r.usuario.isNull() || r.senha.isNull()) {
        pendencia(QStringLiteral("Autenticação Pendente"),
                  Tr::tr("Atenção, recurso login não parametrizado no Console de Integração"));
        result = false;
    }
    // A row always carries the name asked for, upper-cased; without a row
    // the login message above says what is missing.
    if (r.existe && r.nomeRecurso != ARecurso.toUpper()) {
        pendencia(QStringLiteral("Recurso Pendente"), Tr::tr("Atenção, recurso %1 não parametrizado na API %2, verifique no console de Integração.")
                                                          .arg(ARecurso)
                                                          .arg(AIdAPI));
        result = false;
    }
    m_basic = false;
    m_usuario.clear();
    m_senha.clear();
    // Layouts other than P and X use Basic authentication with the resource's user and password,
    // and hold no token.
    if (m_layout != u"P" && m_layout != u"X") {
        m_basic = true;
        m_usuario = r.usuario.toString();
        m_senha = r.senha.toString();
        accessToken.clear();
        return result;
    }

    // The token counts as valid for 120 minutes after the resource's pointer: a pointer at
    // 10:00:00 gives validity until 12:00:00. A pointer in any other form gives null, which fails
    // isValid and forces a new token.
    db::Query validade(m_session, QStringLiteral(R"(
        select a.nome as integracao, r.nome_recurso, nullif(trim(a.token), '') as token,
               r.ponteiro_integracao as ponteiro,
               case when r.ponteiro_integracao ~ '^\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2}$'
                    then to_char(to_timestamp(r.ponteiro_integracao, 'DD/MM/YYYY HH24:MI:SS') + interval '120 minutes',
                                 'DD/MM/YYYY HH24:MI:SS')
               end as validade_token,
               r.frequencia
          from nuvra_mat.integracao_recurso r
          join nuvra_mat.integracao_api a on a.id_integracao_api = r.id_integracao_api
         where upper(r.nome_recurso) = upper(:nome_recurso) and r.id_integracao_api = :id_integracao_api
         order by r.id_integracao_recurso
         limit 1)"));
    validade.bind(QStringLiteral("nome_recurso"), ARecurso).bind(QStringLiteral("id_integracao_api"), AIdAPI).exec();
    if (!validade.isEmpty() && !validade.isNull(QStringLiteral("token"))) {
        const QDateTime ate = QDateTime::fromString(validade.text(QStringLiteral("validade_token")), timestampFormat);
        if (ate.isValid() && QDateTime::currentDateTime() <= ate) {
            accessToken = validade.text(QStringLiteral("token"));
            if (!m_segredos.contains(accessToken))
                m_segredos << accessToken; // another workstation's, maybe
            return result;
        }
    }

    // A new token. The body carries the credentials: what is kept of it
    // for the failure row and the screen has them blank.
    const bool ravex = m_layout == u"X";
    QByteArray corpo, corpoGuardado, contentType;
    const QString usuario = r.usuario.toString(), senha = r.senha.toString();
    // X sends a form-encoded password grant. The other layout sends JSON with the operator, the
    // user, and the password as uuid.
    if (ravex) {
        contentType = "application/x-www-form-urlencoded";
        corpo = "password=" + QUrl::toPercentEncoding(senha) + "&username=" + QUrl::toPercentEncoding(usuario) +
                "&grant_type=password";
        corpoGuardado = "password=&username=&grant_type=password";
    } else {
        contentType = "application/json";
        corpo = textoJson({{QStringLiteral("operationCode"), r.operador},
                           {QStringLiteral("userCode"), usuario},
                           {QStringLiteral("uuid"), senha}});
        corpoGuardado = textoJson({{QStringLiteral("operationCode"), r.operador},
                                   {QStringLiteral("userCode"), QString()},
                                   {QStringLiteral("uuid"), QString()}});
    }
    net::Request request;
    request.method = "POST";
    request.url = QUrl(r.recurso);
    request.headers = {{"Content-Type", contentType}, {"Accept", "application/json"}};
    request.body = corpo;
    const net::Result answer = troca(request, r.integracao, Tr::tr("Autenticando..."));
    // Status 0 stands for "no answer".
    int status = answer.answered() ? answer.status : 0;
    QString conteudo, mostrado; // stored, and shown when it is our own text
    if (answer.answered()) {
        conteudo = answer.text();
    } else {
        const TextoDuplo erro = semResposta(answer, r.integracao, request.url, timeoutMs());
        conteudo = erro.guardado;
        mostrado = erro.mostrado;
    }
    QString token;
    // The token is only looked for in answers below 500, under access_token for X and token
    // otherwise, at any depth of the answer.
    if (answer.answered() && status < 500)
        token = getCamposJsonString(conteudo, ravex ? QStringLiteral("access_token") : QStringLiteral("token"));
    if (!token.isEmpty()) {
        if (!m_segredos.contains(token))
            m_segredos << token;
        // The token is stored on the API row and the success row is logged with the romaneio as
        // key. If either step throws, the error text becomes the failure content below.
        try {
            accessToken = token;
            // One statement, no lock held over the exchange: every workstation
            // shares the cached token and the last writer's stays.
            db::Query update(m_session, QStringLiteral(
                "update nuvra_mat.integracao_api set token = :token where id_integracao_api = :id"));
            update.bind(QStringLiteral("token"), token).bind(QStringLiteral("id"), r.idIntegracaoApi).exec();
            gravarLogIntegracao(ARecurso, 0, QStringLiteral("Atualização Token"), QString(), QString(),
                                numeroTexto(vSequencialRomaneio), status, AIdAPI);
            return result;
        } catch (const std::exception &e) {
            conteudo = frame::errorText(e);
            mostrado.clear();
        }
    } else if (answer.answered() && conteudo.isEmpty()) {
        conteudo = answer.cause;
    }
    // With the token cleared, chamaRecurso sends no Authorization header.
    accessToken.clear();
    vStatusCode = status;
    vJsonEnvio = QString::fromUtf8(corpoGuardado);
    vIdentificador = QStringLiteral("Validação Token Pendente");
    exibirLog(Tr::tr("Erro ao executar %1").arg(mostrado.isEmpty() ? conteudo : mostrado), LogColour::Red);
    // 999 is forced, so the row reads as a pending failure whatever HTTP status came back.
    gravarLogIntegracao(ARecurso, 0, QStringLiteral("Atualização Token Falha"), conteudo, QString(),
                        numeroTexto(vSequencialRomaneio), 999, AIdAPI);
    return false;
}

// Clears the per-run texts and runs the flow with the layout and API id. A flow that ends normally
// returns here without a row, since flows log their own successes. For SilentAbort the pendency
// was already recorded by whoever threw.
void IntegracaoApi::executa(const std::function<void(const QString &layout, int idApi)> &fluxo)
{
    vJsonEnvio.clear();
    vJsonRetorno.clear();
    vIdentificador.clear();
    QString erro, guardado;
    try {
        fluxo(m_layout, vIdApi);
        return;
    } catch (const frame::SilentAbort &e) {
        erro = QString::fromLatin1(e.what());
    } catch (const FalhaRavex &e) {
        erro = e.message();
        guardado = e.guardado();
    } catch (const std::exception &e) {
        erro = frame::errorText(e);
    }
    // The Portuguese text a FalhaRavex carries is stored in preference, so the log reads the same
    // in every user language. The screen shows the message.
    vJsonRetorno = semSegredos(guardado.isEmpty() ? erro : guardado);
    exibirLog(erro, LogColour::Black);
    // A failure row needs an opened resource that exists. It is written with the status and
    // identifier the flow left, and a failure to write it is only shown, never rethrown.
    if (!m_abriuRecurso || !m_ultimoRecurso.existe)
        return;
    try {
        gravarLogIntegracao(m_ultimoRecurso.nomeRecurso, 0, vIdentificador, vJsonRetorno, vJsonEnvio,
                            numeroTexto(vSequencialRomaneio), vStatusCode, vIdApi);
    } catch (const std::exception &e) {
        exibirLog(frame::errorText(e), LogColour::Red);
    }
}

} // namespace nuvra::planners::ravex
