// What an INDI server sends, through the client's bounded XML reader and its
// following of the properties, cut into reads where the first byte says.
#include <algorithm>

#include "platform/indi_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t chunk = size_t(data[0]) + 1;
    IndiClient c;
    const char* text = reinterpret_cast<const char*>(data + 1);
    for (size_t i = 0; i + 1 < size; i += chunk)
        if (!indiReceive(c, text + i, std::min(chunk, size - 1 - i), double(i))) break;
    indiGoTo(c, 5.5, -5.4, 1);
    indiSync(c, 5.5, -5.4);
    indiAbort(c);
    return 0;
}
