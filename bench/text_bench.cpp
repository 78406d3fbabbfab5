// Cost of long texts in the kit's text views, at 1 KiB, 64 KiB and 1 MiB (the largest description
// a preset file may hold): the word wrap of the preset browser's description alone and with its
// repaint, and the caret placed by a click into the save dialog's description while it is being
// edited. All must grow in proportion to the text, never with its square.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <string>

#include "sdk/vstgui/CharacterWidths.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/Frame.h"
#include "widgets/TQGUITextField.h"
#include "widgets/TQGUIWordWrap.h"

namespace {

using namespace VSTGUI;

// The preset browser's description field and the save dialog's description field at "100%".
const CRect kBrowserDescription(545, 120, 1000, 535);
const CRect kSaveDescription(210, 210, 660, 340);

// Words of two to nine letters, the same on every run. A description is one line of its preset
// file; the browser shows it with the author three line breaks below.
std::string description(size_t bytes)
{
    const std::string author = "\n\n\nAnn";
    std::string text;
    text.reserve(bytes + 16);
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    while (text.size() < bytes) {
        const uint32_t letters = 2 + next() % 8;
        for (uint32_t i = 0; i < letters; ++i)
            text += static_cast<char>('a' + next() % 26);
        text += ' ';
    }
    text.resize(bytes - author.size());
    return text + author;
}

CFontDesc* arial(double size) { return new CFontDesc("Arial", size, kNormalFace); }

// The wrap alone, as the browser's description field measures it.
void BM_WrapDescription(benchmark::State& state)
{
    const std::string text = description(static_cast<size_t>(state.range(0)));
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    CFontDesc* font = arial(24);
    for (auto _ : state) {
        CDrawContext context(image, CRect(0, 0, 1, 1));
        context.setFont(font);
        CCharacterWidths widths(context);
        const auto advance = [&widths](std::string_view character) { return widths.advance(character); };
        benchmark::DoNotOptimize(TQGUIWrapText(text, kBrowserDescription.getWidth(), advance, TQGUIWrapOptions()));
    }
    font->forget();
    cairo_surface_destroy(image);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WrapDescription)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The whole repaint of the field: the wrap, and the lines drawn.
void BM_WrappedDescriptionRepaint(benchmark::State& state)
{
    const std::string text = description(static_cast<size_t>(state.range(0)));
    auto* field = new TQGUITextField(kBrowserDescription);
    CFontDesc* font = arial(24);
    field->setFont(font);
    font->forget();
    field->setHoriAlign(kLeftText);
    field->m_centerVertically = false;
    field->setTransparency(true);
    field->setText(text.c_str());
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1026, 560);
    for (auto _ : state) {
        CDrawContext context(window, CRect(0, 0, 1026, 560));
        field->draw(&context);
    }
    cairo_surface_destroy(window);
    field->forget();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WrappedDescriptionRepaint)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_CaretFromClick(benchmark::State& state)
{
    const std::string text = description(static_cast<size_t>(state.range(0)));
    VSTGUIEditorInterface editor;
    auto* frame = new CFrame(CRect(0, 0, 690, 429), &editor);
    auto* field = new TQGUITextFieldEdit(const_cast<CRect&>(kSaveDescription), nullptr, -1);
    CFontDesc* font = arial(20);
    field->setFont(font);
    font->forget();
    field->setHoriAlign(kLeftText);
    field->setMaxLength(text.size());
    field->setText(text.c_str());
    frame->addView(field);
    frame->setFocusView(field);
    CPoint where(kSaveDescription.left + 100, kSaveDescription.getCenter().y);
    for (auto _ : state) {
        CPoint press = where;
        frame->onMouseDown(press, CButtonState(kLButton));
        frame->onMouseUp(press, CButtonState(kLButton));
    }
    if (!field->isEditingText())
        state.SkipWithError("the field stopped editing");
    frame->forget();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CaretFromClick)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
