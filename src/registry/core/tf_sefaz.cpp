/*
 * Consults a taxpayer's state registration through the company's electronic-document server and
 * reads the answer into TXMLCadastro. ConsultaCNPJ calls ExecutaConsultaCadastro. That method
 * takes the settings and the answers stored within the last day, either from what preparaLote read
 * for a batch or from its own query. It uses the newest stored registration or else sends the
 * request through fetch, and keeps new registrations for a day, at once or queued in
 * respostasAGuardar for guardaRespostas. Flags on the object carry state between consults: after a
 * cancel, or once the server has failed to answer, later requests are not sent. When an answer
 * lists several registrations, ConsultaCNPJ picks one element.
 */
#include "registry/core/tf_sefaz.h"

#include "frame/core/errors.h"

#include "db/query.h"
#include "net/serviceclient.h"

#include <QUrl>

#include <climits>
#include <cmath>

namespace nuvra::registry {

namespace {

const QString CStat = QStringLiteral("cStat");

// The server's own failure, passed on as its answer.
bool respostaDeErro(const QString &answer)
{
    // Any occurrence counts, anywhere in the text, in this exact case.
    return TF_SEFAZ::FindString(QStringLiteral("EXCEPTION"), answer) ||
           TF_SEFAZ::FindString(QStringLiteral("EspdManNFeException"), answer);
}

// One or several registrations: the only answers worth keeping for a day.
// Anything else (service down, request rejected, not a taxpayer) may read
// otherwise an hour later.
bool respostaCadastral(const QString &answer)
{
    if (respostaDeErro(answer))
        return false;
    const QString status = TF_SEFAZ::GetValueTag(CStat, answer);
    // An answer without a cStat element reads as an empty status, so it is neither kept nor taken
    // from the cache.
    return status == u"111" || status == u"112";
}

// The registry's word that the document is no taxpayer's in the state (CNPJ,
// IE, CPF): an answer about the taxpayer, unlike a failure of the service.
bool naoContribuinte(const QString &status)
{
    return status == u"259" || status == u"261" || status == u"264";
}

QString digitsOf(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

// "01310100" becomes "01310-100"; a shorter text gets the hyphen at its end.
QString withCepHyphen(QString cep)
{
    // An empty CEP stays empty rather than becoming a lone hyphen.
    if (!cep.isEmpty())
        cep.insert(qMin<qsizetype>(5, cep.size()), u'-');
    return cep;
}

QString tag(const QString &name, const QString &xml)
{
    return TF_SEFAZ::GetValueTag(name, xml);
}

QString decodedTag(const QString &name, const QString &xml)
{
    return decodeHtmlEntities(tag(name, xml));
}

QString enderecoOf(const QString &xml)
{
    QString endereco = decodedTag(QStringLiteral("xLgr"), xml);
    const QString complemento = decodedTag(QStringLiteral("xCpl"), xml);
    // 'Rua A' with 'Sala 2' gives 'Rua A, Sala 2'; without a complement the street stands alone.
    if (!complemento.isEmpty())
        endereco += QStringLiteral(", ") + complemento;
    return endereco;
}

// The city named in a registration, or the host's name for its IBGE code.
QString cidadeOf(const QString &xml, const QString &uf)
{
    QString cidade;
    if (TF_SEFAZ::FindString(QStringLiteral("<xMun>"), xml))
        cidade = decodedTag(QStringLiteral("xMun"), xml);
    // An empty name or a lone '-' falls back to the code; the name is cleared first so that a '-'
    // never survives a failed lookup.
    if ((cidade.isEmpty() || cidade == u"-") && TF_SEFAZ::FindString(QStringLiteral("<cMun>"), xml)) {
        cidade.clear();
        const QString cMun = tag(QStringLiteral("cMun"), xml).trimmed();
        // Only digits can equal a numeric code; anything else names no city.
        if (!cMun.isEmpty() && digitsOf(cMun) == cMun && cMun.size() <= 9) {
            db::Query q(QStringLiteral("Data_Base"));
            q.setSql(QStringLiteral("select descricao from nuvra_fin.cidade"
                                    " where codigo_municipio_ibge = :CMUN and uf = :UF"
                                    " order by codigo_cidade limit 1"));
            // With at most nine digits the code converts to a double without loss. Ordering by
            // codigo_cidade makes the pick repeatable when several cities of the state share the
            // code; no row leaves the city empty.
            q.bind(QStringLiteral("CMUN"), cMun.toDouble()).bind(QStringLiteral("UF"), uf).exec();
            if (!q.isEmpty())
                cidade = q.text(QStringLiteral("descricao"));
        }
    }
    return cidade;
}

// The registration fields of one infCad element.
void readRegistration(const QString &element, TXMLCadastro &c)
{
    // A missing tag leaves its field empty; names are entity-decoded, while codes and numbers are
    // taken raw.
    c.SituacaoCadastro = tag(QStringLiteral("cSit"), element);
    c.Nome = decodedTag(QStringLiteral("xNome"), element);
    c.Fantasia = decodedTag(QStringLiteral("xFant"), element);
    c.CNPJ = tag(QStringLiteral("CNPJ"), element);
    c.IE = tag(QStringLiteral("IE"), element);
    c.UF = tag(QStringLiteral("UF"), element);
    c.RegimeApuracao = tag(QStringLiteral("xRegApur"), element);
    c.CNAE = tag(QStringLiteral("CNAE"), element);
}

void readAddress(const QString &element, TXMLCadastro &c)
{
    c.Endereco = enderecoOf(element);
    c.Numero = tag(QStringLiteral("nro"), element);
    c.Bairro = decodedTag(QStringLiteral("xBairro"), element);
    // Uses c.UF, so readRegistration has to run first on the same record.
    c.Cidade = cidadeOf(element, c.UF);
}

int situacaoResult(const TXMLCadastro &c)
{
    // Only cSit '1' is Habilitado; any other value, the empty one included, gives NaoHabilitado.
    return c.SituacaoCadastro == u"1" ? TF_SEFAZ::Habilitado : TF_SEFAZ::NaoHabilitado;
}

} // namespace

// Reads its environment once, here. A CA file that yields no certificate does not throw now: the
// reason is kept, and each fetch fails with it.
TF_SEFAZ::TF_SEFAZ() : m_client(std::make_unique<net::ServiceClient>(QStringLiteral("Servidor de NF-e")))
{
    // The window's cancel is input: it has to get through while waiting.
    m_client->letInputThrough = true;
    // A registration is a few kilobytes.
    m_client->maxAnswerBytes = 1024 * 1024;
    const QString caFile = qEnvironmentVariable("NUVRA_EDOC_CA_FILE");
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> cas = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (cas.isEmpty())
            m_caProblem = QStringLiteral("NUVRA_EDOC_CA_FILE: no certificate read from ") + caFile;
        m_extraCas = cas;
    }
    bool ok = false;
    const double seconds = qEnvironmentVariable("NUVRA_EDOC_TIMEOUT_S").toDouble(&ok);
    // The value has to parse, be positive and fit an int in milliseconds. '2.5' gives 2500, and
    // '0.0001' rounds to 0 and is raised to 1; otherwise the default stays.
    if (ok && seconds > 0 && seconds * 1000 < INT_MAX)
        m_readTimeoutMs = std::max(1, int(std::lround(seconds * 1000)));
}

TF_SEFAZ::~TF_SEFAZ() = default;

void TF_SEFAZ::cancela()
{
    // The flag is set before the cancel, so fetch treats the exchange as cancelled when it
    // returns, whatever outcome it reports.
    m_cancelada = true;
    m_client->cancel();
}

void TF_SEFAZ::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_extraCas += certificates;
}

QString TF_SEFAZ::GetValueTag(const QString &sTag, const QString &sXML)
{
    // The first open and the first close are found separately: '<a>x</a><a>y</a>' gives 'x', and a
    // close before the first open gives empty. An element written with attributes is not matched.
    const QString open = u'<' + sTag + u'>';
    const QString close = QStringLiteral("</") + sTag + u'>';
    qsizetype start = sXML.indexOf(open);
    const qsizetype end = sXML.indexOf(close);
    if (start < 0 || end < 0)
        return {};
    start += open.size();
    if (end < start)
        return {};
    return sXML.mid(start, end - start);
}

bool TF_SEFAZ::FindString(const QString &sSubString, const QString &sString)
{
    return sString.contains(sSubString, Qt::CaseSensitive);
}

QString TF_SEFAZ::NomeDocumento() const
{
    switch (TipoDocumento) {
    case TTipoDocumentoConsulta::tdCNPJ:
        return QStringLiteral("CNPJ");
    case TTipoDocumentoConsulta::tdIE:
        return QStringLiteral("IE");
    case TTipoDocumentoConsulta::tdCPF:
        return QStringLiteral("CPF");
    }
    return {};
}

QString TF_SEFAZ::fetch(const QString &url, const QList<std::pair<QByteArray, QByteArray>> &headers,
                       const QString &user, const QString &password)
{
    // A CA file that could not be read stops every request before it is sent.
    if (!m_caProblem.isEmpty())
        throw frame::Failure(m_caProblem);
    net::Request request;
    // The query is already percent-encoded: StrictMode keeps it byte for byte.
    request.url = QUrl(url, QUrl::StrictMode);
    if (!request.url.isValid())
        throw frame::Failure(QStringLiteral("Invalid address: ") + request.url.errorString());
    request.headers = headers;
    request.basicAuth = true;
    request.user = user;
    request.password = password;
    // Copied on each request, so setReadTimeout and addCaCertificates take effect from the next
    // consult.
    m_client->timeoutMs = m_readTimeoutMs;
    m_client->extraCas = m_extraCas;
    const net::Result answer = m_client->exchange(request);
    // Cancellation is checked first, so a cancelled exchange throws the same text however it
    // ended.
    if (m_cancelada || answer.outcome == net::Outcome::Cancelled)
        throw frame::Failure(QStringLiteral("Consult cancelled"));
    // m_servidorCalado lasts for the object's life and stops later uncached requests;
    // m_semResposta marks this consult only.
    if (answer.silent())
        m_servidorCalado = m_semResposta = true;
    // Only Ok returns; every other outcome throws, and ExecutaConsultaCadastro turns that into a
    // failed consult.
    switch (answer.outcome) {
    case net::Outcome::Ok:
        return answer.text();
    case net::Outcome::TimedOut:
        throw frame::Failure(QStringLiteral("No answer within %1 ms").arg(m_readTimeoutMs));
    default:
        throw frame::Failure(answer.cause);
    }
}

TF_SEFAZ::Parametros TF_SEFAZ::parametrosDe(const db::Query &settings)
{
    const QString host = settings.text(QStringLiteral("edoc_host")).trimmed();
    Parametros p;
    p.base = (host.startsWith(QStringLiteral("http"), Qt::CaseInsensitive) ? host : QStringLiteral("http://") + host) +
             u':' + settings.text(QStringLiteral("edoc_porta"));
    p.grupo = settings.text(QStringLiteral("edoc_grupo"));
    p.cnpjEmpresa = settings.text(QStringLiteral("cnpj"));
    p.usuario = settings.text(QStringLiteral("edoc_usuario"));
    p.senha = settings.text(QStringLiteral("edoc_senha"));
    return p;
}

void TF_SEFAZ::preparaLote(const QList<std::pair<QString, QString>> &contribuintes)
{
    // Cleared first, so an empty list or a failed read leaves nothing of an earlier batch, and
    // m_lote stays false.
    m_lote = false;
    m_parametrosLote.reset();
    m_guardadasLote.clear();
    m_inscricaoLote.clear();
    if (contribuintes.isEmpty())
        return;
    QStringList cnpjs, ufs;
    for (const auto &[cnpj, uf] : contribuintes) {
        cnpjs << cnpj;
        ufs << uf;
    }
    try {
        db::Query settings(QStringLiteral("Data_Base"));
        settings.setSql(QStringLiteral(
            "select p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha, e.cgc as cnpj\n"
            "  from nuvra_nfe.parametros p\n"
            "  join nuvra_fis.empresa e on e.codigo_empresa = p.codigo_empresa\n"
            " where p.codigo_empresa = pkg_nuvra.get_empresa()"));
        settings.exec();
        // No settings row leaves parametros empty; with m_lote true, each batch consult then fails
        // as not configured without reading anything.
        std::optional<Parametros> parametros;
        if (!settings.isEmpty())
            parametros = parametrosDe(settings);

        // The client's own registration decides among several (status 112):
        // that of the first client, by code, whose taxpayer number has the same digits.
        db::Query q(QStringLiteral("Data_Base"));
        // t numbers the input pairs. ie takes, for each CNPJ, the state registration of the
        // lowest-coded client with the same digits. The cache join adds one row per answer of the
        // last day, newest first, or a single row with no xml.
        q.setSql(QStringLiteral(
            "with t as (select * from unnest(cast(:CNPJS as text[]), cast(:UFS as text[])) with ordinality as t(cnpj, uf, n)),\n"
            "     d as (select distinct cnpj, nuvra.so_numero(cnpj) as digitos from t),\n"
            "     ie as (select distinct on (d.cnpj) d.cnpj, nuvra.so_numero(c.inscricao_estadual) as ie\n"
            "              from d join nuvra_fin.cliente c on nuvra.so_numero(c.cgc) = d.digitos\n"
            "             order by d.cnpj, c.codigo_cliente)\n"
            "select t.cnpj, t.uf, ie.ie, c.xml\n"
            "  from t\n"
            "  left join ie on ie.cnpj = t.cnpj\n"
            "  left join nuvra.cache_cadastro c\n"
            "    on c.cnpj = t.cnpj and c.uf = t.uf and c.data >= localtimestamp(0) - interval '1 day'\n"
            " order by t.n, c.data desc"));
        q.bind(QStringLiteral("CNPJS"), db::textArray(cnpjs)).bind(QStringLiteral("UFS"), db::textArray(ufs)).exec();
        QHash<QString, QStringList> guardadas;
        QHash<QString, QString> inscricoes;
        for (int r = 0; r < q.rowCount(); ++r) {
            const QString cnpj = q.text(r, 0);
            // The entry is created even when no answer is stored, so every listed taxpayer is
            // served from the batch and its consult makes no query of its own.
            QStringList &xmls = guardadas[chave(cnpj, q.text(r, 1))];
            if (!q.isNull(r, 3))
                xmls << q.text(r, 3);
            // In the same way every listed CNPJ gets an inscription entry, which ConsultaCNPJ then
            // uses instead of querying.
            inscricoes.insert(cnpj, q.text(r, 2));
        }
        // Published only after every read has succeeded, with m_lote set last.
        m_parametrosLote = parametros;
        m_guardadasLote = std::move(guardadas);
        m_inscricaoLote = std::move(inscricoes);
        m_lote = true;
    } catch (const std::exception &) {
        // Each consult then reads what it needs and tells its own failure.
        m_parametrosLote.reset();
        m_guardadasLote.clear();
        m_inscricaoLote.clear();
    }
}

void TF_SEFAZ::guardaRespostas(const QList<Resposta> &respostas)
{
    // No statement runs at all, so old rows are not cleaned up either.
    if (respostas.isEmpty())
        return;
    QStringList cnpjs, ufs, xmls;
    for (const Resposta &r : respostas) {
        cnpjs << r.cnpj;
        ufs << r.uf;
        xmls << r.xml;
    }
    // One statement, so the clean-up, the replacements and the new rows commit together.
    db::Query store(QStringLiteral("Data_Base"));
    // antigos removes rows dated two or more days before today, and estes removes the rows of
    // these taxpayers. All parts run against one snapshot, so the deletes do not see the new rows.
    // A taxpayer listed twice is inserted twice.
    store.setSql(QStringLiteral(
        "with antigos as (delete from nuvra.cache_cadastro where data <= localtimestamp(0)::date - 2),\n"
        "     estes as (delete from nuvra.cache_cadastro c\n"
        "                using unnest(cast(:CNPJS as text[]), cast(:UFS as text[])) as v(cnpj, uf)\n"
        "                where c.cnpj = v.cnpj and c.uf = v.uf)\n"
        "insert into nuvra.cache_cadastro (cnpj, uf, xml)\n"
        "select cnpj, uf, xml from unnest(cast(:CNPJS as text[]), cast(:UFS as text[]), cast(:XMLS as text[]))\n"
        "       with ordinality as v(cnpj, uf, xml, n)\n"
        " order by n"));
    store.bind(QStringLiteral("CNPJS"), db::textArray(cnpjs))
        .bind(QStringLiteral("UFS"), db::textArray(ufs))
        .bind(QStringLiteral("XMLS"), db::textArray(xmls));
    store.exec();
}

bool TF_SEFAZ::ExecutaConsultaCadastro(const QString &CNPJ, const QString &UF, TXMLCadastro &cadastro)
{
    // Clears both statuses so that a failure never reads as a registration; XML and the other
    // fields are left as they were.
    const auto failed = [&cadastro](const QString &reason) {
        cadastro.SituacaoCadastro.clear();
        cadastro.SituacaoRetorno.clear();
        cadastro.MotivoRetorno = reason;
        return false;
    };
    try {
        const QString naoConfigurado = QStringLiteral("Parametros NFE não configurado para a empresa");
        Parametros parametros;
        QStringList guardadas; // newest first
        // Outside a batch, or for a taxpayer that preparaLote was not given, the end iterator
        // sends the consult to its own query.
        const auto lote = m_lote ? m_guardadasLote.constFind(chave(CNPJ, UF)) : m_guardadasLote.cend();
        if (lote != m_guardadasLote.cend()) {
            if (!m_parametrosLote)
                return failed(naoConfigurado);
            parametros = *m_parametrosLote;
            guardadas = *lote;
        } else {
            // The settings and this client's stored answers of the last 24 hours, in one round trip.
            db::Query settings(QStringLiteral("Data_Base"));
            // The left join keeps the settings row when nothing is stored; each stored answer
            // repeats the settings on its own row, newest first.
            settings.setSql(QStringLiteral(
                "select p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha, e.cgc as cnpj, c.xml\n"
                "  from nuvra_nfe.parametros p\n"
                "  join nuvra_fis.empresa e on e.codigo_empresa = p.codigo_empresa\n"
                "  left join nuvra.cache_cadastro c\n"
                "    on c.cnpj = :pCNPJ and c.uf = :pUF and c.data >= localtimestamp(0) - interval '1 day'\n"
                " where p.codigo_empresa = pkg_nuvra.get_empresa()\n"
                " order by c.data desc"));
            settings.bind(QStringLiteral("pCNPJ"), CNPJ).bind(QStringLiteral("pUF"), UF).exec();
            if (settings.isEmpty())
                return failed(naoConfigurado);
            parametros = parametrosDe(settings);
            for (; !settings.eof(); settings.next())
                guardadas << settings.text(QStringLiteral("xml"));
        }

        // A stored answer counts only when it is a registration.
        QString answer;
        // The newest stored registration wins; a stored answer that is not a registration is
        // passed over.
        for (const QString &xml : std::as_const(guardadas)) {
            if (respostaCadastral(xml)) {
                answer = xml;
                break;
            }
        }

        if (answer.isEmpty()) {
            // No request is sent after the server's silence; the consult is marked as left without
            // an answer.
            if (m_servidorCalado) {
                m_semResposta = true;
                return failed(QStringLiteral("Not sent: the server did not answer an earlier consult"));
            }
            // Each value is percent-encoded on its own; a group 'a b', for example, goes as
            // 'a%20b'.
            const auto encoded = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
            const QString url = parametros.base + QStringLiteral("/ManagerAPIWeb/nfe/conscad?grupo=") +
                                encoded(parametros.grupo) + QStringLiteral("&cnpj=") + encoded(parametros.cnpjEmpresa) +
                                QStringLiteral("&CNPJConsCad=") + encoded(CNPJ) + QStringLiteral("&UF=") + encoded(UF);
            // Any failure here throws and ends in the catch below. Besides missing settings and a
            // silent server, that catch is the only path that returns false.
            answer = fetch(url,
                           {{"encode", "true"},
                            {"cnpj", parametros.cnpjEmpresa.toUtf8()},
                            {"grupo", parametros.grupo.toUtf8()},
                            {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"}},
                           parametros.usuario, parametros.senha);
            // Answers over 4000 characters are used but not stored. In a batch the answer is
            // queued for the caller and put first in the batch list, so a later consult of the
            // same taxpayer uses it without a request.
            if (answer.size() <= 4000 && respostaCadastral(answer)) {
                if (lote != m_guardadasLote.cend()) {
                    // Read as stored by a later consult of the run.
                    respostasAGuardar.append({CNPJ, UF, answer});
                    m_guardadasLote[chave(CNPJ, UF)].prepend(answer);
                } else {
                    guardaRespostas({{CNPJ, UF, answer}});
                }
            }
        }

        cadastro.XML = answer;
        // An error answer still counts as answered: its text, without the markers, '|' and ';',
        // becomes the reason. With no status left, ConsultaCNPJ returns NaoConsultado.
        // 'EXCEPTION|timeout;' gives 'timeout'.
        if (respostaDeErro(answer)) {
            QString reason = answer;
            reason.remove(QStringLiteral("EspdManNFeException"));
            reason.remove(QStringLiteral("EXCEPTION"), Qt::CaseInsensitive);
            reason.remove(u'|').remove(u';');
            cadastro.SituacaoCadastro.clear();
            cadastro.SituacaoRetorno.clear();
            cadastro.MotivoRetorno = reason;
            return true;
        }

        cadastro.SituacaoRetorno = tag(CStat, answer);
        cadastro.MotivoRetorno = tag(QStringLiteral("xMotivo"), answer);
        // Only the first infCad is read here; for status 112, ConsultaCNPJ walks all of them.
        const QString first = tag(QStringLiteral("infCad"), answer);
        readRegistration(first, cadastro);
        readAddress(first, cadastro);
        cadastro.CEP = digitsOf(tag(QStringLiteral("CEP"), first));
        return true;
    } catch (const std::exception &e) {
        return failed(frame::errorText(e));
    }
}

int TF_SEFAZ::ConsultaCNPJ(const QString &CNPJ, const QString &UF, double CodigoEmpresa)
{
    // Each consult starts from an empty result and an unset no-answer flag; after a cancel nothing
    // is read or sent.
    Q_UNUSED(CodigoEmpresa)
    XMLCadastro.clear();
    TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    m_semResposta = false;
    if (m_cancelada) {
        XMLCadastro.MotivoRetorno = QStringLiteral("Consult cancelled");
        return NaoConsultado;
    }

    TXMLCadastro found;
    const bool answered = ExecutaConsultaCadastro(CNPJ, UF, found);
    // Only the answer and its status are copied so far, so a failed or non-registration answer
    // leaves every registration field empty.
    XMLCadastro.XML = found.XML;
    XMLCadastro.SituacaoRetorno = found.SituacaoRetorno;
    XMLCadastro.MotivoRetorno = found.MotivoRetorno;
    if (!answered)
        return NaoConsultado;

    if (found.SituacaoRetorno == u"111") {
        XMLCadastro = found;
        XMLCadastro.CEP = withCepHyphen(found.CEP);
        return situacaoResult(XMLCadastro);
    }
    // For any other status, 259, 261 and 264 give SemCadastro, and the rest give NaoConsultado,
    // including the empty status left by an error answer.
    if (found.SituacaoRetorno != u"112")
        return naoContribuinte(found.SituacaoRetorno) ? SemCadastro : NaoConsultado;

    // Several registrations of the CNPJ in the state: the client's own, or an enabled one.
    try {
        QString ownIe;
        // The batch's inscription is used when preparaLote listed this CNPJ; otherwise the
        // lowest-coded client with the same digits is read.
        if (const auto lida = m_lote ? m_inscricaoLote.constFind(CNPJ) : m_inscricaoLote.cend();
            lida != m_inscricaoLote.cend()) {
            ownIe = *lida;
        } else {
            db::Query own(QStringLiteral("Data_Base"));
            own.setSql(QStringLiteral("select nuvra.so_numero(inscricao_estadual) as ie from nuvra_fin.cliente\n"
                                      " where nuvra.so_numero(cgc) = nuvra.so_numero(:CNPJ)\n"
                                      " order by codigo_cliente limit 1"));
            own.bind(QStringLiteral("CNPJ"), CNPJ).exec();
            ownIe = own.isEmpty() ? QString() : own.text(QStringLiteral("ie"));
        }

        const QString &xml = found.XML;
        const QString open = QStringLiteral("<infCad>");
        const QString close = QStringLiteral("</infCad>");
        // Elements are walked in order, and XMLCadastro is overwritten each time. The walk stops
        // at the client's own IE or at the first enabled element; otherwise it leaves the last
        // one. With three elements of which the second is enabled, it ends there as Habilitado.
        int result = NaoConsultado; // no element at all: nothing to decide on
        for (qsizetype from = 0;;) {
            const qsizetype start = xml.indexOf(open, from);
            if (start < 0)
                break;
            const qsizetype end = xml.indexOf(close, start);
            if (end < 0)
                break;
            const QString element = xml.mid(start + open.size(), end - start - open.size());
            from = end + close.size();

            TXMLCadastro c;
            c.XML = found.XML;
            c.SituacaoRetorno = found.SituacaoRetorno;
            c.MotivoRetorno = found.MotivoRetorno;
            readRegistration(element, c);
            // Without <ender> the address fields stay empty.
            if (FindString(QStringLiteral("<ender>"), element)) {
                readAddress(element, c);
                c.CEP = withCepHyphen(tag(QStringLiteral("CEP"), element));
            }
            XMLCadastro = c;
            result = situacaoResult(c);
            if ((!ownIe.isEmpty() && c.IE == ownIe) || result == Habilitado)
                break;
        }
        return result;
    } catch (const std::exception &e) {
        // A failed read of the client's inscription keeps the answer text but clears its status.
        XMLCadastro.SituacaoRetorno.clear();
        XMLCadastro.MotivoRetorno = frame::errorText(e);
        return NaoConsultado;
    }
}

} // namespace nuvra::registry
