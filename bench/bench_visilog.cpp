// Visilog's order workbook of 10 000 orders and client workbook of 4 000 new
// clients, each against writing the same cells as a CSV file, in the same run,
// with the process's peak memory after each.
#include "benchutil.h"
#include "planners/visilog/planilhasvisilog.h"

#include "frame/core/userio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace nuvra;
using namespace nuvra::planners;

namespace {

using NoMessages = bench::QuietMessages;
using QuietProgress = bench::NoProgress;

// These counts feed both the builders and the captions printed by `main`.
constexpr int kOrders = 10000;
constexpr int kClients = 4000;

// What a run builds: every order of a different client, a tenth without a
// delivery date, accents in the names and places.
ListaPedidosRastreador orders()
{
    // The name, place and value lists are indexed with `i % size`, so rows cycle through them,
    // e.g. order 7 gets "Vila São João" and "Porto Alegre".
    const QStringList bairros = {"Centro", "Jardim América", "Vila São João", "Boa Vista", "Água Verde"};
    const QStringList cidades = {"Curitiba", "São Paulo", "Florianópolis", "Porto Alegre"};
    ListaPedidosRastreador lista;
    for (int i = 0; i < kOrders; ++i) {
        TPedidoRastreador r;
        r.Documento = QString::number(500000 + i);
        // 7919 has no factor in common with 20000, so the 10000 values of i give distinct codes; i
        // = 1 gives 1000 + 7919 = 8919.
        r.CNPJCliente = QString::number(1000 + (i * 7919) % 20000);
        r.Nome = QStringLiteral("Padaria São José %1").arg(r.CNPJCliente);
        // Orders 0, 10, 20, … get 0. The rest cycle through 60 consecutive values.
        r.DTPrevistaOperacao = i % 10 == 0 ? 0 : 46369 + i % 60;
        r.Peso = (i % 5000) * 1.25 + 0.37;
        r.Volume = i % 300;
        r.Valor = (i % 10000) * 3.5 + 0.99;
        r.TempoServico = 20;
        r.Endereco = QStringLiteral("Rua das Palmeiras Imperiais, %1").arg(i % 900);
        r.Numero = QString::number(i % 900);
        r.Bairro = bairros[i % bairros.size()];
        r.Cidade = cidades[i % cidades.size()];
        r.EstadoUF = QStringLiteral("PR");
        // i = 42 gives "80000042": "80" followed by i zero-padded to six digits.
        r.CEP = QStringLiteral("80%1").arg(i % 1000000, 6, 10, QLatin1Char('0'));
        r.situacaoPedido = QStringLiteral("F");
        r.situacaoIntegracao = QStringLiteral("E");
        // Keyed by `Documento`, which is 500000 + i and so unique per order.
        lista.append(r.Documento, std::move(r));
    }
    return lista;
}

// New clients as a client load sends them: most fields filled, a third
// with a delivery address of their own, accents in the names and places.
ListaClientesRastreador clients()
{
    const QStringList bairros = {"Centro", "Jardim América", "Vila São João", "Boa Vista", "Água Verde"};
    const QStringList cidades = {"Curitiba", "São Paulo", "Florianópolis", "Porto Alegre"};
    ListaClientesRastreador lista;
    for (int i = 0; i < kClients; ++i) {
        TClienteRastreador r;
        r.IDEntrada = QStringLiteral("I");
        r.CNPJ = QString::number(1000 + i);
        r.Nome = QStringLiteral("Mercearia Conceição %1").arg(r.CNPJ);
        r.Endereco = QStringLiteral("Avenida Sete de Setembro, %1").arg(i % 700);
        r.Numero = QString::number(i % 700);
        r.Bairro = bairros[i % bairros.size()];
        r.Cidade = cidades[i % cidades.size()];
        r.EstadoUF = QStringLiteral("PR");
        // i = 3999 gives 3999 · 37 = 147963, so the CEP is "81147963".
        r.CEP = QStringLiteral("81%1").arg(i * 37 % 1000000, 6, 10, QLatin1Char('0'));
        r.Interfac = QStringLiteral("NUVRA");
        r.Latitude = -25.4 - (i % 1000) * 0.0001;
        r.Longitude = -49.2 - (i % 777) * 0.0001;
        r.TipoTransp = QStringLiteral("D");
        r.InicioJanela = 480;
        r.FimJanela = 1080;
        r.TempoServico = 15;
        r.CodSetor = QString::number(10 + i % 40);
        r.DescSetor = QStringLiteral("Setor %1").arg(10 + i % 40);
        r.CodRegiao = QString::number(i % 8);
        r.DescRegiao = QStringLiteral("Região %1").arg(i % 8);
        // Clients 0, 3, 6, … get the second address, and its place is shifted one entry from the
        // main one.
        if (i % 3 == 0) {
            r.EndereTransp = QStringLiteral("Rua Marechal Floriano Peixoto, %1").arg(i % 500);
            r.NumTransp = QString::number(i % 500);
            r.CepTransp = QStringLiteral("80%1").arg(i % 100000, 6, 10, QLatin1Char('0'));
            r.BairroTransp = bairros[(i + 1) % bairros.size()];
            r.CidadeTransp = cidades[(i + 1) % cidades.size()];
            r.EstadoUFTransp = QStringLiteral("PR");
            r.NomeTransp = QStringLiteral("Depósito %1").arg(i % 50);
        }
        r.situacaoIntegracao = QStringLiteral("E");
        lista.append(r.CNPJ, std::move(r));
    }
    return lista;
}

// The cheapest format there is: the same cells a row as text (the sheet's
// columns are the record's first properties), built in memory and written
// at once.
template <class Record>
void writeCsv(const QString &path, const ListaTransferencia<Record> &lista, int columns)
{
    // The columns are read through the gadget's meta-object by property index 0 to columns − 1, so
    // no per-type code is needed.
    const QMetaObject &meta = Record::staticMetaObject;
    QByteArray out;
    QString line;
    for (const auto &entry : lista) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            if (c)
                line += u';';
            const QVariant v = meta.property(c).readOnGadget(entry.registro.get());
            // Doubles are formatted to 15 significant digits; i = 1 gives a weight of 1.62.
            if (v.typeId() == QMetaType::Double)
                line += QString::number(v.toDouble(), 'g', 15);
            else
                line += v.toString();
        }
        line += QStringLiteral("\r\n");
        // Each line is encoded to UTF-8 and appended to one buffer, so the file is written in a
        // single call.
        out += line.toUtf8();
    }
    QFile file(path);
    // A failed open, a short write or a failed flush each throw. That ends the run through
    // `main`'s catch.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// `ru_maxrss` is the process's peak so far (kilobytes on Linux). It never drops, so the client
// figure also reflects the order run's peak.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Best of seven, taking turns, so a passing load weighs on both alike.
template <class Record>
void compare(const QTemporaryDir &dir, const char *what, const ListaTransferencia<Record> &lista, int columns)
{
    QuietProgress progress;
    NoMessages messages;
    const QDateTime serverTime(QDate(2026, 12, 13), QTime(10, 15, 30));
    // Shared by both `compare` calls, so every workbook run gets a new folder: 0–6 for orders,
    // 7–13 for clients.
    static int run = 0;
    // Starting this high makes the first round's time the minimum.
    double csv = 1e300, xls = 1e300;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer t;
        t.start();
        // Each round overwrites the same CSV file.
        writeCsv(dir.filePath(QStringLiteral("lista.csv")), lista, columns);
        csv = std::min(csv, t.nsecsElapsed() / 1e6);

        const QString folder = dir.filePath(QString::number(run++));
        QDir().mkpath(folder);
        t.restart();
        // An empty name means no workbook was written. The quiet messages keep whatever the writer
        // reported.
        const QString name = geraArquivoRoteirizador(WriterContext{folder, serverTime, progress, messages}, lista);
        xls = std::min(xls, t.nsecsElapsed() / 1e6);
        if (name.isEmpty())
            throw std::runtime_error("no workbook: " + messages.shown.join(u' ').toStdString());
    }
    // The printed times are each format's best of the seven rounds, and the ratio divides those
    // two bests.
    std::printf("Visilog %s: %.1f ms, csv %.1f ms, ratio %.2f (target <= 2); peak memory %ld KiB\n", what, xls, csv,
                xls / csv, peakKilobytes());
}

} // namespace

int main()
{
    // The folder and everything the runs wrote in it are removed when `dir` is destroyed.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_visilog: no temporary folder\n");
        return 1;
    }
    try {
        // 24 and 36 are the number of leading properties written as CSV columns per record. The
        // caption's temporary string lives until `compare` returns.
        compare(dir, ("order workbook of " + std::to_string(kOrders) + " orders").c_str(), orders(), 24);
        compare(dir, ("client workbook of " + std::to_string(kClients) + " new clients").c_str(), clients(), 36);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_visilog: %s\n", e.what());
        return 1;
    }
    return 0;
}
