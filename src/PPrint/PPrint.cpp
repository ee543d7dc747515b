#include "velkora/PPrint.h"

#include "PLib/Report.h"
#include "PPrint/PrintPDF.h"
#include "PPrint/PrintRTF.h"

namespace {
constexpr const char* kPPrintSource = "PPrint/PPrint";
} // namespace

PPrint* PPrint::Get(PPrinterType type, StorageIO* sio) {
    if (!sio) {
        VK_FAIL(0, kPPrintSource, "PPrint::Get _sio == NULL ");
        return nullptr;
    }
    switch (type) {
    case PPRINTER_PDF:
        return new PPrintPDF(sio);
    case PPRINTER_RTF:
        return new PPrintRTF(sio);
    default:
        return nullptr;
    }
}

PPrintSettingsHolder::PPrintSettingsHolder(PPrint* writer) : writer_(writer) {
    if (!writer_)
        VK_WARN(0, kPPrintSource, "PPrintSettingsHolder::PPrintSettingsHolder _p == NULL ");
    else
        writer_->PushSettings();
}

PPrintSettingsHolder::~PPrintSettingsHolder() {
    if (writer_) writer_->PopSettings();
}
