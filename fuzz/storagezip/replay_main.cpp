// Replays a corpus through the harness without libFuzzer, so the normal
// compiler and CI run every committed input as a plain test.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdio>

#include "pxcorpus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    int passed = 0;
    for (int i = 1; i < argc; ++i) {
        QList<QByteArray> inputs;
        if (!PxCorpus::read(QString::fromLocal8Bit(argv[i]), &inputs))
            return 1;
        for (const QByteArray &bytes : qAsConst(inputs)) {
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++passed;
        }
    }
    if (passed == 0) {
        std::printf("no inputs\n");
        return 1;
    }
    std::printf("%d passed, 0 failed\n", passed);
    return 0;
}
