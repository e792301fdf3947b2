"""Body OCR fixes, the quality of a reading, the better of two readings, and crop readings cleaned of nicknames."""
import pytest

import kestrix.chatlens as cl


@pytest.mark.parametrize("text, fixed", [
    (None, ""), ("   ", ""), ("a\tb\n c   d", "a b c d"), ("  这个  具休  ", "这个 具体"),
    ("会史一些", "会更精准一些"), ("会史精", "会更精准"), ("期河了一民", "玖撤回了一条消息"),
    ("末茉说白己来", "茉茉说自己来"),
    # Ordinary speech is left as written (the constants keep 对吧 and 不然加点).
    ("好的对吧", "好的对吧"), ("要不然加点", "要不然加点"),
])
def test_body_fixes(text, fixed):
    assert cl._fix_message_body_ocr(text) == fixed


@pytest.mark.parametrize("text, quality", [
    ("", 0.0), (None, 0.0), ("ok", 0.5), ("你好", 4.5), ("你好!", 4.75), ("  你好  ", 4.5),
])
def test_quality(text, quality):
    assert cl._message_text_quality(text) == pytest.approx(quality)


@pytest.mark.parametrize("own, crop, best", [
    ("你好", "你好啊朋友们", "你好啊朋友们"),      # three characters more
    ("你好", "你好啊", "你好啊"),                  # quality 6.75 > 4.5 + 2
    ("abcdef", "abcdeg", "abcdef"),                # a tie keeps the own reading
    ("什么时候", "什么时候?", "什么时候?"),        # stops at 时候 and the crop is longer
    ("什么", "什么?", "什么"),
    ("", "你好", "你好"), ("你好", "", "你好"), (None, None, ""),
    ("  具休  ", "", "具体"),                      # the winner is the cleaned reading
    ("09:30 具休", None, "具体"),                  # leading time comes off
])
def test_better_reading(own, crop, best):
    assert cl._pick_better_message_text(own, crop) == best


@pytest.mark.parametrize("raw, cleaned", [
    ("Kiwi@微信 明天见", "明天见"), ("Kiwi @ 微信明天见", "明天见"), ("明天 见", "明天 见"),
    ("", ""), (None, ""), ("Kiwi微信 明天见", "明天见"), ("张三@微信 具休", "具体"),
])
def test_crop_reading_cleaned(raw, cleaned):
    assert cl._clean_crop_message_text(raw) == cleaned
