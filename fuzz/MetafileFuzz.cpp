// Windows metafiles (plain, placeable, enhanced) played into a recording
// device context, as they are and stretched over a picture box.
#include "FuzzSupport.h"
#include "Gdi/Metafile.h"
#include "Gdi/RecordingDC.h"

VELKORA_FUZZ_TARGET(Metafile, data, size) {
    if (velkora::metafileKind(data, size) == velkora::MetafileKind::Unknown) return 0;
    velkora::gdi::RecordingDC dc;
    velkora::PlayMetafile(dc, data, size);
    velkora::PlayMetafileInto(dc, data, size, {0, 0, 800, 600});
    return 0;
}
