// Byte streams reading a file: each kind of stream opened on the input and
// driven by a short script from its first bytes (reads, line reads, seeks).
#include "FuzzSupport.h"
#include "velkora/StorageIO.h"

#include <memory>

VELKORA_FUZZ_TARGET(ByteStream, data, size) {
    velkora::fuzz::InputReader input(data, size);
    uint8_t script[16];
    for (uint8_t& step : script)
        step = input.byte();
    const std::string path = velkora::fuzz::inputFile(input.rest(), input.restSize());
    for (const auto type : {STORAGE_IO_FILE, STORAGE_IO_FILE_BUF, STORAGE_IO_MEMORY}) {
        std::unique_ptr<StorageIO> stream(StorageIO::Get(type));
        if (!stream || stream->Open(path.c_str(), STORAGE_IO_OPEN_READ) != 0) continue;
        char buffer[300];
        for (const uint8_t step : script) {
            const unsigned amount = step >> 2;
            switch (step & 3) {
            case 0:
                stream->Read(buffer, amount);
                break;
            case 1:
                stream->Gets(buffer, amount);
                break;
            case 2:
                stream->Seek(long(amount) - 32, int(step >> 6) % 3);
                break;
            default:
                stream->GetData(buffer, amount);
                break;
            }
        }
        stream->Tell();
        stream->Size();
        stream->Close();
    }
    return 0;
}
