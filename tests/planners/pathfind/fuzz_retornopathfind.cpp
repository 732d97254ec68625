// libFuzzer target for the PathFind return reader, both stop layouts;
// tests/planners/run_fuzz.sh builds and runs it with clang.
#include "common/returnparse_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const auto kind : {nuvra::test::ReturnKind::PathFindPlain, nuvra::test::ReturnKind::PathFindMonitoring}) {
        const QString problem = nuvra::test::returnParseViolation(bytes, kind);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(problem));
            std::abort();
        }
    }
    return 0;
}
