#include "Platform/Languages.h"

namespace velkora::platform {

int languageCodePage(int languageId) {
    switch (languageId) {
    case 1518:
    case 1520:
    case 1522:
    case 1530:
    case 1532:
    case 1533:
    case 1534:
    case 1535:
        return 1250;
    case 1525:
    case 1526:
    case 1527:
        return 1257;
    case 1528:
    case 1531:
        return 1251;
    case 1536:
        return 1256;
    case 1537:
        return 932;
    case 1538:
        return 1254;
    case 1539:
        return 950;
    case 1542:
        return 1253;
    default:
        return 1252;
    }
}

} // namespace velkora::platform
