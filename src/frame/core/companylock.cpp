#include "frame/core/companylock.h"

#include "db/query.h"
#include "frame/core/errors.h"
#include "frame/core/userio.h"

#include <QScopeGuard>
#include <QThread>
#include <QCoreApplication>

namespace {
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Frame)
};
} // namespace

namespace nuvra::frame {

namespace {

// The lock's first key; the second is the company.
int lockClass(CompanyRun run)
{
    return run == CompanyRun::Export ? 710022 : 710023;
}

bool tryLock(CompanyRun run, int company)
{
    db::Query q;
    // An import's lock goes with its transaction, whatever way it ends.
    q.setSql(run == CompanyRun::Export ? QStringLiteral("select pg_try_advisory_lock(:CLASSE, :EMPRESA)")
                                       : QStringLiteral("select pg_try_advisory_xact_lock(:CLASSE, :EMPRESA)"));
    q.bind(QStringLiteral("CLASSE"), lockClass(run));
    q.bind(QStringLiteral("EMPRESA"), company);
    q.exec();
    return q.value(0, 0).toBool();
}

} // namespace

CompanyLock::CompanyLock(CompanyRun run, int codigoEmpresa, Progress &progress) : m_run(run), m_company(codigoEmpresa)
{
    if (tryLock(run, codigoEmpresa))
        return;
    // Tried again and again rather than waited for on the server, so that
    // the window paints and the wait can be given up.
    m_waited = true;
    const auto over = qScopeGuard([&] { progress.waitOver(); });
    const bool exporting = run == CompanyRun::Export;
    progress.setLabel(exporting
                          ? Tr::tr("Outro usuário está gerando os pedidos desta empresa. Aguardando o término...")
                          : Tr::tr("Outro usuário está importando um retorno desta empresa. Aguardando o término..."));
    progress.paint();
    while (!tryLock(run, codigoEmpresa)) {
        if (!progress.keepWaiting())
            throw Failure(exporting ? Tr::tr("Outro usuário continua gerando os pedidos desta empresa. A espera foi "
                                                     "interrompida: nenhum arquivo foi gerado e nenhum pedido foi marcado "
                                                     "como enviado.")
                                    : Tr::tr("Outro usuário continua importando um retorno desta empresa. A espera "
                                                     "foi interrompida: nada foi importado."));
        QThread::msleep(50);
        progress.paint();
    }
    progress.setLabel(QStringLiteral("..."));
}

CompanyLock::~CompanyLock()
{
    if (m_run != CompanyRun::Export)
        return; // the transaction lets it go
    try {
        db::Query q;
        q.setSql(QStringLiteral("select pg_advisory_unlock(:CLASSE, :EMPRESA)"));
        q.bind(QStringLiteral("CLASSE"), lockClass(m_run));
        q.bind(QStringLiteral("EMPRESA"), m_company);
        q.exec();
    } catch (...) {
        // A lost session let it go already.
    }
}

} // namespace nuvra::frame
