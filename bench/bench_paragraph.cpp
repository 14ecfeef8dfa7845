// Paragraph layout as the text grows from 10^3 to 10^5 characters, in a box
// of 600 pixels with Arial at 12 pixels, measured as a drawing measures:
// one word as long as the text, and ordinary words of 2 to 9 letters. The
// text is split into words and laid out in each iteration; the fitted
// complexity and the time per character show the growth (linear: the same
// time per character at every length, in seconds). One thread.

#include "GrowthSupport.h"
#include "model/ParagraphRenderer.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <random>
#include <string>

using namespace model;

namespace {

std::string oneWord(std::size_t length)
{
    return std::string(length, 'W');
}

std::string ordinaryWords(std::size_t length)
{
    std::mt19937 random(7);
    std::string text;
    while (text.size() < length) {
        const std::size_t letters = 2 + random() % 8;
        for (std::size_t i = 0; i < letters; ++i)
            text += char('a' + random() % 26);
        text += ' ';
    }
    text.resize(length);
    return text;
}

void layout(benchmark::State& state, std::string (*make)(std::size_t))
{
    const std::string text = make(std::size_t(state.range(0)));
    QImage image(8, 8, QImage::Format_RGB32);
    auto dc = gdi::DeviceContext::createOnImage(image);
    auto font = gdi::Font::create("Arial", -12);
    dc->selectFont(font.get());
    const CParagraphRenderer::TextMeasure measure = [&dc](std::string_view t) { return dc->textExtent(t); };
    std::size_t lines = 0;
    for (auto _ : state) {
        CParagraphRenderer p;
        p.SetText(text);
        p.SetWidth(600);
        p.SetHeight(400);
        p.Arrange(measure);
        lines = p.m_lines.size();
        benchmark::DoNotOptimize(lines);
    }
    dc->selectFont(nullptr);
    state.counters["lines"] = double(lines);
    kvbench::countGrowth(state, "time_per_char");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    for (const auto& [name, make] : {std::pair{"layout/one-word", &oneWord}, std::pair{"layout/words", &ordinaryWords}})
        kvbench::growthRange(benchmark::RegisterBenchmark(name, layout, make), 100'000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
