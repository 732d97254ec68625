// libFuzzer target for the Roadnet return reader; tests/planners/run_fuzz.sh
// builds and runs it with clang.
#include "common/returnparse_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString problem = nuvra::test::returnParseViolation(bytes, nuvra::test::ReturnKind::Roadnet);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}
