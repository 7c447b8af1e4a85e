#include "model/workspace.h"

namespace kelvo {

const std::string_view kDefaultRetentionText = "A:2.21:1.00\r\n"
                                               "C:2.62:1.11\r\n"
                                               "D:-2.61:1.22\r\n"
                                               "E:-1.30:1.33\r\n"
                                               "F:9.02:1.44\r\n"
                                               "G:-0.21:1.55\r\n"
                                               "H:2.23:1.66\r\n"
                                               "I:8.32:1.77\r\n"
                                               "K:-0.22:1.88\r\n"
                                               "L:9.01:1.99\r\n"
                                               "M:6.00:1.00\r\n"
                                               "N:-0.80:1.11\r\n"
                                               "P:2.21:1.22\r\n"
                                               "Q:0.02:1.33\r\n"
                                               "R:0.92:1.44\r\n"
                                               "S:-0.51:1.55\r\n"
                                               "T:0.32:1.66\r\n"
                                               "V:5.71:1.77\r\n"
                                               "W:9.51:1.88\r\n"
                                               "Y:4.60:1.99";

const std::string_view kDefaultRestrictionText = "K:0:1\r\n"
                                                 "R:0:1";

void SetDefaults(Workspace& ws) {
    ws.T_font = "8";
    ws.palette = {0x00000000, 0x005555EE, 0x0055EE55, 0x00EE5555,
                  0x0055AAAA, 0x00AA55AA, 0x00AAAA55};
    ws.Option_colour = 3;
    ws.T_rt = kDefaultRetentionText;
    ws.T_rs = kDefaultRestrictionText;
    ws.Th = "5";
    ws.Tv = "5";
    ws.vScale = 5;
    ws.hScale = 5;
    ws.xOffset = 5;
}

} // namespace kelvo
