/*
 * Writes the Visilog order and client lists as one-sheet Excel workbooks. A table of Coluna
 * entries describes each sheet, each entry pointing at a QString or double member of the record.
 * escrevePlanilha writes a header row and then one row per record, picking a text, number or date
 * cell for each column. The workbook is built in memory, written and synced to a hidden temporary
 * file in the export folder, then moved to its final name, with the replace question asked again
 * if the name was taken meanwhile. The writers return the file's name, or an empty string after a
 * reported failure or a refusal.
 */
#include "planners/visilog/planilhasvisilog.h"

#include "formats/text/filenames.h"
#include "formats/text/textfile.h"
#include "formats/xls/xlsworkbook.h"
#include "frame/core/errors.h"
#include "frame/core/userio.h"
#include "planners/generic/arquivoroteirizador.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PlannersVisilog)
};
} // namespace

namespace nuvra::planners {

namespace {

// A column of a sheet: its header, its width in Excel's unit (characters of
// the standard font) and the record's field it shows.
template <class R>
struct Coluna {
    const char *cabecalho; // UTF-8
    int largura;
    // The helpers below set exactly one of texto and numero; the writer tests texto first.
    QString R::*texto = nullptr;
    double R::*numero = nullptr;
    bool data = false; // a day serial, empty when 0
};

template <class R>
constexpr Coluna<R> texto(const char *cabecalho, int largura, QString R::*campo)
{
    return {cabecalho, largura, campo, nullptr, false};
}
template <class R>
constexpr Coluna<R> numero(const char *cabecalho, int largura, double R::*campo)
{
    return {cabecalho, largura, nullptr, campo, false};
}
template <class R>
constexpr Coluna<R> data(const char *cabecalho, int largura, double R::*campo)
{
    return {cabecalho, largura, nullptr, campo, true};
}

using P = TPedidoRastreador;
// Array order is column order on the sheet, with the headers in row 0.
const Coluna<P> colunasPedidos[] = {
    texto("Documento", 12, &P::Documento),
    texto("CNPJ Cliente", 15, &P::CNPJCliente),
    texto("Nome", 7, &P::Nome),
    texto("Dt. Registro", 15, &P::DTRegistro),
    data("Dt Prevista de Operacao", 26, &P::DTPrevistaOperacao),
    numero("Peso", 7, &P::Peso),
    numero("Volume", 9, &P::Volume),
    numero("Valor", 8, &P::Valor),
    numero("Tempo Servico", 16, &P::TempoServico),
    numero("Inicio Janela", 16, &P::InicioJanela),
    numero("Fim Janela", 13, &P::FimJanela),
    texto("Endereco", 11, &P::Endereco),
    texto("Numero", 9, &P::Numero),
    texto("Bairro", 9, &P::Bairro),
    texto("Cidade", 9, &P::Cidade),
    texto("Estado (UF)", 14, &P::EstadoUF),
    texto("CEP", 6, &P::CEP),
    texto("Complemento", 14, &P::Complemento),
    texto("Referencia", 13, &P::Referencia),
    numero("Longitude", 12, &P::Longitude),
    numero("Latitude", 11, &P::Latitude),
    texto("Obs.", 7, &P::Obs),
    texto("Tipo Trans (D,I)", 19, &P::TipoTrans),
    texto("Tipo Operacao", 16, &P::TipoOperacao),
};

using C = TClienteRastreador;
// Unlike the orders sheet, Latitude comes before Longitude here.
const Coluna<C> colunasClientes[] = {
    texto("ID_Entrada", 13, &C::IDEntrada),
    texto("CNPJ", 7, &C::CNPJ),
    texto("Nome", 7, &C::Nome),
    texto("Endereco", 11, &C::Endereco),
    texto("Numero", 9, &C::Numero),
    texto("Referencia", 13, &C::Referencia),
    texto("Bairro", 9, &C::Bairro),
    texto("Cidade", 9, &C::Cidade),
    texto("Estado (UF)", 14, &C::EstadoUF),
    texto("CEP", 6, &C::CEP),
    texto("Interface", 12, &C::Interfac),
    texto("Complemento", 14, &C::Complemento),
    numero("Latitude", 11, &C::Latitude),
    numero("Longitude", 12, &C::Longitude),
    texto("Tipo Transp (D,I)", 20, &C::TipoTransp),
    texto("Dt. Registro", 15, &C::DTRegistro),
    numero("Inicio Janela", 16, &C::InicioJanela),
    numero("Fim Janela", 13, &C::FimJanela),
    numero("Tempo Servico", 16, &C::TempoServico),
    texto("Cod. Setor", 13, &C::CodSetor),
    texto("Descr. Setor", 15, &C::DescSetor),
    texto("Cod. SubSetor", 16, &C::CodSubSetor),
    texto("Descr. SubSetor", 18, &C::DescSubSetor),
    texto("Cod Regiao", 13, &C::CodRegiao),
    texto("Descr. Regiao", 16, &C::DescRegiao),
    texto("Obs.", 7, &C::Obs),
    texto("Endere. Transp", 17, &C::EndereTransp),
    texto("Num. Transp", 14, &C::NumTransp),
    texto("CEP Transp", 13, &C::CepTransp),
    texto("Bairro Transp", 16, &C::BairroTransp),
    texto("Cidade Transp", 16, &C::CidadeTransp),
    texto("Estado (UF) Transp", 21, &C::EstadoUFTransp),
    texto("Complemento Transp", 21, &C::ComplemTransp),
    texto("Nome Transp", 14, &C::NomeTransp),
    numero("Latitude Transp", 18, &C::LatitudeTransp),
    numero("Longitude Transp", 19, &C::LongitudeTransp),
};

// The file keeps Excel's locale-free code; a Portuguese Excel shows it as
// "dd/mm/aaaa" (stored as such, "aaaa" would be a weekday name).
const QString formatoData = QStringLiteral("dd/mm/yyyy");

// Excel's width unit leaves out the 5-pixel cell padding that the file's
// 1/256-character unit counts; Arial 10, the writer's font, has 7-pixel digits.
double larguraNoArquivo(int caracteres)
{
    // Worked example: 10 characters gives (70 + 5) / 7 * 256 = 2742.86, floored to 2742, so the
    // width is 10.7109375. The floor keeps the width on a whole 1/256 step.
    return std::floor((caracteres * 7.0 + 5.0) / 7.0 * 256.0) / 256.0;
}

// Hidden and of another extension, so nothing takes it for a workbook.
std::unique_ptr<QTemporaryFile> abreTemporario(const QString &pasta)
{
    // QTemporaryFile replaces the Xs with a unique suffix. Placing the file in the export folder
    // keeps the later rename on the same file system.
    auto file = std::make_unique<QTemporaryFile>(formats::joinPath(pasta, QStringLiteral(".nuvra-XXXXXX.tmp")));
    if (!file->open())
        throw frame::Failure(file->errorString());
    // The temporary file is private; the workbook is not.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file->handle(), 0666 & ~mask);
    return file;
}

template <class Record, size_t N>
QString escrevePlanilha(const WriterContext &context, const ListaTransferencia<Record> &lista,
                        SaidaRoteirizador saida, const QString &nomePlanilha, const Coluna<Record> (&colunas)[N],
                        Substituicao substituicao)
{
    frame::Progress &progress = context.progress;
    frame::Messages &messages = context.messages;
    const ArquivoRoteirizador arquivo = iniciaArquivoRoteirizador(context, saida, lista.count());
    const QString caminho = arquivo.caminho();
    // Shared by the early-exit messages; falhaAoSalvar builds the same text.
    const QString erroAoSalvar = Tr::tr("Erro ao Salvar o arquivo no caminho %1").arg(caminho);

    // A mistyped folder is not made: Visilog would never read it.
    if (!QFileInfo(arquivo.pasta).isDir()) {
        progress.hide();
        messages.error(erroAoSalvar + u'\r' +
                       Tr::tr("A pasta de exportação \"%1\" não existe.").arg(arquivo.pasta));
        return {};
    }
    // Asked here, or answered before the writing started; a name taken
    // since then is not replaced without a question.
    const auto mayReplace = [&] {
        // Perguntar asks, Manter warns and refuses, and Substituir agrees; any other value refuses
        // without a message.
        if (substituicao == Substituicao::Perguntar)
            return messages.confirm(perguntaSobrescrever());
        if (substituicao == Substituicao::Manter)
            messages.warning(erroAoSalvar + u'\r' + Tr::tr("Outro arquivo com este nome foi criado durante a geração."));
        return substituicao == Substituicao::Substituir;
    };

    bool substitui = false;
    // Checked before any work, so a refusal writes nothing.
    if (formats::pathTaken(caminho)) {
        if (!mayReplace())
            return {};
        substitui = true;
    }

    std::unique_ptr<QTemporaryFile> temporario;
    try {
        // A failure here is not reported as a save error: after the warning, SilentAbort leaves by
        // exception rather than by an empty return.
        temporario = abreTemporario(arquivo.pasta);
    } catch (const std::exception &) {
        progress.hide();
        messages.warning(Tr::tr("Erro ao abrir o Excel"));
        throw frame::SilentAbort();
    }

    // Returning early leaves the temporary file to QTemporaryFile's auto-removal when temporario
    // is destroyed.
    const auto falhaAoSalvar = [&]() {
        messages.warning(Tr::tr("Erro ao Salvar o arquivo no caminho %1").arg(caminho));
        return QString();
    };

    try {
        formats::XlsWorkbook livro;
        const int folha = livro.addSheet(nomePlanilha);
        // One header row plus one row per record, with N cells in each row.
        livro.reserveCells(folha, (qsizetype(lista.count()) + 1) * qsizetype(N));
        int i = 0;
        for (const auto &entry : lista) {
            progress.setPosition(i);
            // Widths and headers are set with the first record, so an empty list yields a workbook
            // whose sheet has neither.
            if (i == 0) {
                for (int c = 0; c < int(N); ++c) {
                    livro.setColumnWidth(folha, c, larguraNoArquivo(colunas[c].largura));
                    livro.setText(folha, 0, c, QString::fromUtf8(colunas[c].cabecalho));
                }
            }
            const Record &registro = *entry.registro;
            for (int c = 0; c < int(N); ++c) {
                const Coluna<Record> &coluna = colunas[c];
                if (coluna.texto) {
                    livro.setText(folha, i + 1, c, registro.*coluna.texto);
                } else if (!coluna.data) {
                    livro.setNumber(folha, i + 1, c, registro.*coluna.numero);
                } else {
                    const double dia = registro.*coluna.numero;
                    // A zero serial means no date: the cell stays empty but keeps the date format.
                    if (dia == 0)
                        livro.setBlank(folha, i + 1, c, formatoData);
                    else
                        livro.setNumber(folha, i + 1, c, dia, formatoData);
                }
            }
            ++i;
            progress.paint();
        }
        // The bar ends full rather than one short of it.
        progress.setPosition(i);
        progress.paint();

        const QByteArray bytes = livro.toBytes();
        // Every byte is written, Qt's buffer is flushed and the data is synced to disk before the
        // rename. This way the final name is only given to a workbook whose bytes are on disk.
        if (temporario->write(bytes) != bytes.size() || !temporario->flush() || ::fsync(temporario->handle()) != 0)
            return falhaAoSalvar();
        temporario->close();
    } catch (const std::exception &) {
        return falhaAoSalvar();
    }

    // encodeName gives these paths the byte form that the POSIX calls below take.
    const QByteArray de = QFile::encodeName(temporario->fileName());
    const QByteArray para = QFile::encodeName(caminho);
    // Without leave to replace, the move must not overwrite. EEXIST means the name was taken
    // meanwhile and goes back to mayReplace; any other error is a save failure.
    if (!substitui && !formats::moveNoReplace(de, para)) {
        if (errno != EEXIST)
            return falhaAoSalvar();
        // Taken since the question was not needed: it is needed now.
        if (!mayReplace())
            return {};
        substitui = true;
    }
    // rename() replaces a link itself, never what it points to.
    if (substitui && ::rename(de.constData(), para.constData()) != 0)
        return falhaAoSalvar();
    // The file now lives under the final name, so the temporary object must not try to remove its
    // old name when it is destroyed.
    temporario->setAutoRemove(false);
    // Gives back the file's name, not caminho.
    return arquivo.nome;
}

} // namespace

QString geraArquivoRoteirizador(const WriterContext &context, const ListaPedidosRastreador &lista,
                                Substituicao substituicao)
{
    // Orders go to a sheet named Pedidos_xls and clients to one named Clientes_xls.
    return escrevePlanilha(context, lista, SaidaRoteirizador::PedidosPlanilha, QStringLiteral("Pedidos_xls"),
                           colunasPedidos, substituicao);
}

QString geraArquivoRoteirizador(const WriterContext &context, const ListaClientesRastreador &lista,
                                Substituicao substituicao)
{
    return escrevePlanilha(context, lista, SaidaRoteirizador::ClientesPlanilha, QStringLiteral("Clientes_xls"),
                           colunasClientes, substituicao);
}

QString nomePlanilha(bool pedidos, const QDateTime &momentoServidor)
{
    return nomeArquivoRoteirizador(pedidos ? SaidaRoteirizador::PedidosPlanilha : SaidaRoteirizador::ClientesPlanilha,
                                   momentoServidor);
}

QString perguntaSobrescrever()
{
    // The question mayReplace puts when substituicao is Perguntar.
    return Tr::tr("O Arquivo informado já existe. ") + u'\n' +
           Tr::tr("Deseja sobrescrever o arquivo existente?");
}

} // namespace nuvra::planners
