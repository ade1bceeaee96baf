// A server's response is outside data: any bytes, split anywhere, must end in a result without a crash, and
// every limit must hold whatever the server sends.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/foundation/HTTPTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks how the rest is cut into reads, and small limits so they are reached.
    const std::size_t step = 1 + data[0] % 32;
    GFX::HTTPLimits limits;
    limits.maxLineLength = 64;
    limits.maxHeaderBytes = 256;
    limits.maxBodySize = 512;

    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    GFX::HTTPResponseParser whole(limits);
    whole.Feed(bytes);
    GFX::HTTPResponseParser pieces(limits);
    for (std::size_t at = 0; at < bytes.size(); at += step)
        pieces.Feed(bytes.substr(at, step));

    for (GFX::HTTPResponseParser* parser : {&whole, &pieces}) {
        if (parser->GetBody().size() > limits.maxBodySize)
            __builtin_trap();
        parser->Close();
        if (parser->GetResult() == GFX::HTTPResult::InProgress)
            __builtin_trap();
    }
    // However the bytes were cut, a complete response reads the same.
    if (whole.GetResult() != pieces.GetResult() && whole.GetResult() != GFX::HTTPResult::TooLarge &&
        pieces.GetResult() != GFX::HTTPResult::TooLarge)
        __builtin_trap();
    if (whole.GetResult() == GFX::HTTPResult::Success && whole.GetBody() != pieces.GetBody())
        __builtin_trap();
    return 0;
}
