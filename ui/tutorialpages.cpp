#include "ui/tutorialpages.h"

namespace kelvo {

const std::string_view kThankYouPage =
    " thank you for downloading and using this free program.\r\n"
    "this program aims to simulate HPLC retention time in silico.\r\n"
    "and, use this program at your own risk.\r\n"
    "\r\n"
    " I made this program in very short time, so redunduncy of peptidase restriction sites are not "
    "considered yet.\r\n"
    "If there were many claims about that, then I may make a version up program of kelvo.\r\n"
    "\r\n"
    " I hope this program contributes to your experiments.\r\n"
    "                                                 2005, May, 27 - Orrindell";

const std::string_view kTutorialPage =
    " 1. how to open sequence file?\r\n"
    "click [sequence] and open .txt file. \r\n"
    "\r\n"
    " 2. how to make peptides?\r\n"
    "click [make peptide] than you can get restricted peptides.\r\n"
    "\r\n"
    " 3. draw out the chart of HPLC.\r\n"
    "click [draw chart] and you can get a chart. you can choose horizontal axis in linear or "
    "log.\r\n"
    "all values are calculated from the (parameters) value. you can zoom the chart with "
    "[<][>][v][^], or key in number. drawn scale on the top of chart is relative.\r\n"
    "\r\n"
    " 4. save the chart.\r\n"
    "click [save chart] to save the drawn chart in .bmp format.\r\n"
    "\r\n"
    " 5. how can I make parameter file?\r\n"
    "you can make parameter file from (parameter) boxes and save it in .klv file.\r\n"
    "\r\n"
    " a. (retention val, vertical val)\r\n"
    "you can set amino acids parameter in the format of\r\n"
    "<amino acid one letter>:<retention value>:<vertical value>\r\n"
    " vertical value means such as amino acids UV absorbance value, etc.\r\n"
    "\r\n"
    " b. (peptidase restriction site)\r\n"
    "you can also set peptidase restriction sites.\r\n"
    "<amino acid one letter>:<N-terminal restriction redundancy>:<C-terminal restriction "
    "redundancy>\r\n"
    "if you set zero as redundancy, it means the peptidase does not restrict the restriction "
    "site.\r\n";

} // namespace kelvo
