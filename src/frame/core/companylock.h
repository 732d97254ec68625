#pragma once

namespace nuvra::frame {

class Progress;

// What a company's run lock keeps apart: two export runs, or two imports.
enum class CompanyRun { Export, Import };

// One run of a kind per company at a time, across workstations. An export
// run holds it from staging to recording (a session lock, let go by the
// destructor); an import to the end of its transaction. A second run waits,
// saying why on the progress, and asks it between tries whether to go on
// (the window's "Cancelar" or Esc, the command line's --wait); giving up
// throws Failure with the text for the user.
class CompanyLock {
public:
    CompanyLock(CompanyRun run, int codigoEmpresa, Progress &progress);
    ~CompanyLock();
    CompanyLock(const CompanyLock &) = delete;
    CompanyLock &operator=(const CompanyLock &) = delete;

    bool waited() const { return m_waited; }

private:
    CompanyRun m_run;
    int m_company;
    bool m_waited = false;
};

} // namespace nuvra::frame
