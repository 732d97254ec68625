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

} // namespace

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
    if (ok && seconds > 0 && seconds * 1000 < INT_MAX)
        m_readTimeoutMs = std::max(1, int(std::lround(seconds * 1000)));
}

TF_SEFAZ::~TF_SEFAZ() = default;

void TF_SEFAZ::cancela()
{
    m_cancelada = true;
    m_client->cancel();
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

QString TF_SEFAZ::fetch(const QString &url, const QList<std::pair<QByteArray, QByteArray>> &headers,
                       const QString &user, const QString &password)
{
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
    m_client->timeoutMs = m_readTimeoutMs;
    m_client->extraCas = m_extraCas;
    const net::Result answer = m_client->exchange(request);
    if (m_cancelada || answer.outcome == net::Outcome::Cancelled)
        throw frame::Failure(QStringLiteral("Consult cancelled"));
    if (answer.silent())
        m_servidorCalado = m_semResposta = true;
    switch (answer.outcome) {
    case net::Outcome::Ok:
        return answer.text();
    case net::Outcome::TimedOut:
        throw frame::Failure(QStringLiteral("No answer within %1 ms").arg(m_readTimeoutMs));
    default:
        throw frame::Failure(answer.cause);
    }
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
            answer = fetch(url,
                           {{"encode", "true"},
                            {"cnpj", cnpjEmpresa.toUtf8()},
                            {"grupo", grupo.toUtf8()},
                            {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"}},
                           usuario, senha);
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
