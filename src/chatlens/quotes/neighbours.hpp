// What the quote and bubble-merging rules use of the analyser's other
// concerns: the shared text tests and chat layout, the sender-name tests,
// file names, message text repairs, crop OCR and the pair merge.  One place
// lists them, so the rules below include this header only.
#pragma once

#include "chatlens/intake/clustering.hpp"
#include "chatlens/intake/noise.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/colour.hpp"
#include "chatlens/senders/label_helpers.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/swallowed.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"

#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/names/body_text.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/geometry/pair_merge.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/names/body_text.hpp"
#include "chatlens/names/name_cleaning.hpp"
