#include "registry/core/tf_sefaz.h"

#include "frame/core/errors.h"

#include "db/query.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <climits>
#include <cmath>

namespace nuvra::registry {

namespace {

const QString CStat = QStringLiteral("cStat");

// The server's own failure, passed on as its answer.
bool respostaDeErro(const QString &answer)
{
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
    return status == u"111" || status == u"112";
}

// The registry's word that the document is no taxpayer's in the state (CNPJ,
// IE, CPF): an answer about the taxpayer, unlike a failure of the service.
bool naoContribuinte(const QString &status)
{
    return status == u"259" || status == u"261" || status == u"264";
}

// The reply ended without the server having answered: nothing came back in
// time, the connection was refused or dropped. Later requests would fare the same.
bool semRespostaDoServidor(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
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
    if ((cidade.isEmpty() || cidade == u"-") && TF_SEFAZ::FindString(QStringLiteral("<cMun>"), xml)) {
        cidade.clear();
        const QString cMun = tag(QStringLiteral("cMun"), xml).trimmed();
        // Only digits can equal a numeric code; anything else names no city.
        if (!cMun.isEmpty() && digitsOf(cMun) == cMun && cMun.size() <= 9) {
            db::Query q(QStringLiteral("Data_Base"));
            q.setSql(QStringLiteral("select descricao from nuvra_fin.cidade"
                                    " where codigo_municipio_ibge = :CMUN and uf = :UF"
                                    " order by codigo_cidade limit 1"));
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
    c.Cidade = cidadeOf(element, c.UF);
}

int situacaoResult(const TXMLCadastro &c)
{
    return c.SituacaoCadastro == u"1" ? TF_SEFAZ::Habilitado : TF_SEFAZ::NaoHabilitado;
}

QString bodyText(QNetworkReply *reply, const QByteArray &body)
{
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    const qsizetype at = contentType.indexOf(QStringLiteral("charset="), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        QString name = contentType.mid(at + 8).section(u';', 0, 0).trimmed();
        name.remove(u'"');
        QStringDecoder named(name.toLatin1().constData());
        if (named.isValid())
            return named(body);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(body);
    if (utf8.hasError()) // a server that does not say and is not UTF-8 speaks Latin-1
        return QString::fromLatin1(body);
    return text;
}

} // namespace

TF_SEFAZ::TF_SEFAZ() : m_http(std::make_unique<QNetworkAccessManager>())
{
    m_http->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    const QString caFile = qEnvironmentVariable("NUVRA_EDOC_CA_FILE");
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> cas = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (cas.isEmpty())
            m_caProblem = QStringLiteral("NUVRA_EDOC_CA_FILE: no certificate read from ") + caFile;
        m_extraCas = cas;
    }
    bool ok = false;
    const double seconds = qEnvironmentVariable("NUVRA_EDOC_TIMEOUT_S").toDouble(&ok);
    if (ok && seconds > 0 && seconds * 1000 < INT_MAX)
        m_readTimeoutMs = std::max(1, int(std::lround(seconds * 1000)));
}

TF_SEFAZ::~TF_SEFAZ() = default;

void TF_SEFAZ::cancela()
{
    m_cancelada = true;
    if (m_emCurso)
        m_emCurso->abort();
}

void TF_SEFAZ::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_extraCas += certificates;
}

QString TF_SEFAZ::GetValueTag(const QString &sTag, const QString &sXML)
{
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

QString TF_SEFAZ::fetch(const QString &url, const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    if (!m_caProblem.isEmpty())
        throw frame::Failure(m_caProblem);
    // The query is already percent-encoded: StrictMode keeps it byte for byte.
    const QUrl target(url, QUrl::StrictMode);
    if (!target.isValid())
        throw frame::Failure(QStringLiteral("Invalid address: ") + target.errorString());
    QNetworkRequest request(target);
    for (const auto &[name, value] : headers) {
        // A line break in a setting would start a header of its own.
        if (value.contains('\r') || value.contains('\n'))
            throw frame::Failure(QStringLiteral("Header \"%1\" holds a line break").arg(QString::fromLatin1(name)));
        request.setRawHeader(name, value);
    }
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (target.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!m_extraCas.isEmpty())
            tls.addCaCertificates(m_extraCas);
        request.setSslConfiguration(tls);
    }

    std::unique_ptr<QNetworkReply> reply(m_http->get(request));
    m_emCurso = reply.get();
    const auto done = qScopeGuard([this] { m_emCurso = nullptr; });
    QStringList tlsProblems;
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(), [&tlsProblems](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            tlsProblems << e.errorString();
    });
    // One deadline from the connection to the last byte: a server that
    // trickles its answer gets no more time than a silent one.
    bool expired = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&expired, &reply] {
        expired = true;
        reply->abort();
    });
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        deadline.start(m_readTimeoutMs);
        // Input too: the user's way out of a long wait is the window's cancel.
        loop.exec();
    }
    if (m_cancelada)
        throw frame::Failure(QStringLiteral("Consult cancelled"));
    if (expired) {
        m_servidorCalado = m_semResposta = true;
        throw frame::Failure(QStringLiteral("No answer within %1 ms").arg(m_readTimeoutMs));
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    default:
        if (status >= 400)
            throw frame::Failure(QStringLiteral("HTTP %1 %2").arg(status).arg(reason).trimmed());
        if (semRespostaDoServidor(reply->error()))
            m_servidorCalado = m_semResposta = true;
        if (!tlsProblems.isEmpty())
            throw frame::Failure(reply->errorString() + QStringLiteral(": ") + tlsProblems.join(QStringLiteral("; ")));
        throw frame::Failure(reply->errorString());
    }
    if (status < 200 || status > 299)
        throw frame::Failure(QStringLiteral("HTTP %1 %2").arg(status).arg(reason).trimmed());
    return bodyText(reply.get(), reply->readAll());
}

bool TF_SEFAZ::ExecutaConsultaCadastro(const QString &CNPJ, const QString &UF, TXMLCadastro &cadastro)
{
    const auto failed = [&cadastro](const QString &reason) {
        cadastro.SituacaoCadastro.clear();
        cadastro.SituacaoRetorno.clear();
        cadastro.MotivoRetorno = reason;
        return false;
    };
    try {
        // The settings and this client's stored answers of the last 24 hours, in one round trip.
        db::Query settings(QStringLiteral("Data_Base"));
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
            return failed(QStringLiteral("Parametros NFE não configurado para a empresa"));

        const QString host = settings.text(QStringLiteral("edoc_host")).trimmed();
        const QString base = (host.startsWith(QStringLiteral("http"), Qt::CaseInsensitive) ? host
                                                                                          : QStringLiteral("http://") + host) +
                             u':' + settings.text(QStringLiteral("edoc_porta"));
        const QString grupo = settings.text(QStringLiteral("edoc_grupo"));
        const QString cnpjEmpresa = settings.text(QStringLiteral("cnpj"));
        const QString usuario = settings.text(QStringLiteral("edoc_usuario"));
        const QString senha = settings.text(QStringLiteral("edoc_senha"));

        // A stored answer counts only when it is a registration.
        QString answer;
        for (; !settings.eof(); settings.next()) {
            if (respostaCadastral(settings.text(QStringLiteral("xml")))) {
                answer = settings.text(QStringLiteral("xml"));
                break;
            }
        }

        if (answer.isEmpty()) {
            if (m_servidorCalado) {
                m_semResposta = true;
                return failed(QStringLiteral("Not sent: the server did not answer an earlier consult"));
            }
            const auto encoded = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
            const QString url = base + QStringLiteral("/ManagerAPIWeb/nfe/conscad?grupo=") + encoded(grupo) +
                                QStringLiteral("&cnpj=") + encoded(cnpjEmpresa) + QStringLiteral("&CNPJConsCad=") +
                                encoded(CNPJ) + QStringLiteral("&UF=") + encoded(UF);
            // Sent with the first request rather than after a challenge.
            const QByteArray credentials = (usuario + u':' + senha).toUtf8();
            answer = fetch(url, {{"encode", "true"},
                                 {"cnpj", cnpjEmpresa.toUtf8()},
                                 {"grupo", grupo.toUtf8()},
                                 {"Authorization", "Basic " + credentials.toBase64()},
                                 {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"}});
            if (answer.size() <= 4000 && respostaCadastral(answer)) {
                // One statement, so the clean-up, the replacement and the new row commit together.
                db::Query store(QStringLiteral("Data_Base"));
                store.setSql(QStringLiteral(
                    "with antigos as (delete from nuvra.cache_cadastro where data <= localtimestamp(0)::date - 2),\n"
                    "     deste as (delete from nuvra.cache_cadastro where cnpj = :pCNPJ and uf = :pUF)\n"
                    "insert into nuvra.cache_cadastro (cnpj, uf, xml) values (:pCNPJ, :pUF, :pXML)"));
                store.bind(QStringLiteral("pCNPJ"), CNPJ).bind(QStringLiteral("pUF"), UF).bind(QStringLiteral("pXML"), answer);
                store.exec();
            }
        }

        cadastro.XML = answer;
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
    if (found.SituacaoRetorno != u"112")
        return naoContribuinte(found.SituacaoRetorno) ? SemCadastro : NaoConsultado;

    // Several registrations of the CNPJ in the state: the client's own, or an enabled one.
    try {
        db::Query own(QStringLiteral("Data_Base"));
        own.setSql(QStringLiteral("select nuvra.so_numero(inscricao_estadual) as ie from nuvra_fin.cliente\n"
                                  " where nuvra.so_numero(cgc) = nuvra.so_numero(:CNPJ)\n"
                                  " order by codigo_cliente limit 1"));
        own.bind(QStringLiteral("CNPJ"), CNPJ).exec();
        const QString ownIe = own.isEmpty() ? QString() : own.text(QStringLiteral("ie"));

        const QString &xml = found.XML;
        const QString open = QStringLiteral("<infCad>");
        const QString close = QStringLiteral("</infCad>");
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
        XMLCadastro.SituacaoRetorno.clear();
        XMLCadastro.MotivoRetorno = frame::errorText(e);
        return NaoConsultado;
    }
}

} // namespace nuvra::registry
