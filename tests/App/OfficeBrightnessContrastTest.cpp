// The app's brightness and contrast filter: its factor and offset at the
// edge cases, unusable inputs, and its output on a generated ramp and on
// pictures of corpus documents against numpy's k x p + o (clipped, alpha
// kept), worked out by the test's own script at 25 settings.

#include "App/Classes/iPhone/PictureFilters.h"

#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using office::BrightnessContrastFilter;

// The factor k and offset o follow the formulas in the check script below. The expected numbers
// are exact binary fractions, so any other constant in the formula shows at once.
TEST(OfficeBrightnessContrast, FactorAndOffsetAtTheEdges)
{
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::contrastFactor(0), 1);
    // For positive contrast k = 0.5 / (0.5 - 127/256 x c). At 1 that is 0.5 / 0.00390625 = 128, so
    // the 127/256 keeps the divisor from reaching zero.
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::contrastFactor(1), 128);
    // For negative contrast k = (0.5 + 127/256 x c) / 0.5, here 0.00390625 / 0.5. It stays above
    // zero even at the end of the range.
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::contrastFactor(-1), 0.0078125);
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::contrastFactor(-0.5), 0.50390625);
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::offset(0, 0), 0);
    // Brightness is the first argument. With contrast 0, k is 1 and o = 255 x 1 x 2 / 2 / 255 = 1,
    // a full range added to each colour.
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::offset(1, 0), 1);
    // Unusable numbers are held within -1..1 (not a number is 0).
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::contrastFactor(1e9), 128);
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::contrastFactor(-1e9), 0.0078125);
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::contrastFactor(inf), 128);
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::contrastFactor(-inf), 0.0078125);
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::contrastFactor(nan), 1);
    EXPECT_DOUBLE_EQ(BrightnessContrastFilter::offset(nan, 0), 0);

    // Made by name through the registry, with values of its own.
    RegisterPictureFilters();
    RefPtr<ImageFilter> byName = ImageFilterRegistry::Create(kOfficeBrightnessContrastFilterName);
    ASSERT_TRUE(byName);
    // The name has to lead to this very class, since any other registered filter would also pass
    // the null check above.
    ASSERT_TRUE(dynamic_cast<BrightnessContrastFilter*>(byName.get()));
    {
        double contrast = 0.5;
        byName->SetValue("inputContrast", contrast);
        // Changing the local, and then leaving its scope, would show up below if the filter kept a
        // reference to it instead of the value.
        contrast = -1;
    }
    EXPECT_EQ(byName->GetValue("inputContrast", 0), 0.5);
    // The platform's own filter stays as it was, under its own name.
    RefPtr<ImageFilter> platform = ImageFilterRegistry::Create("BrightnessContrast");
    ASSERT_TRUE(platform);
    // Registering the app's filter must not replace the one under the similar name.
    EXPECT_FALSE(dynamic_cast<BrightnessContrastFilter*>(platform.get()));

    // Contrast 0 and brightness 0 leave a picture as it is; brightness 1
    // saturates to white; alpha is kept.
    FilterPixels one { 1, 1, { 10, 120, 250, 77 } };
    // Apply works in place, so the next case starts from this result. That is fine only because k
    // = 1 and o = 0 change nothing.
    ASSERT_TRUE(BrightnessContrastFilter::Create(0, 0)->Apply(one));
    EXPECT_EQ(one.rgba, (std::vector<uint8_t> { 10, 120, 250, 77 }));
    ASSERT_TRUE(BrightnessContrastFilter::Create(1, 0)->Apply(one));
    EXPECT_EQ(one.rgba, (std::vector<uint8_t> { 255, 255, 255, 77 }));
    // An empty picture and a buffer that lies about its size are refused.
    FilterPixels empty;
    EXPECT_FALSE(BrightnessContrastFilter::Create(0.5, 0.5)->Apply(empty));
    // The sides claim 65536 x 32768 = 2^31 pixels over four bytes of data. That product is one
    // more than a 32-bit int can hold, so a size check done in int would overflow.
    FilterPixels lying { 1 << 16, 1 << 15, { 1, 2, 3, 4 } };
    EXPECT_FALSE(BrightnessContrastFilter::Create(0.5, 0.5)->Apply(lying));
    // A refused picture keeps its buffer as it was, neither grown nor emptied.
    EXPECT_EQ(lying.rgba.size(), 4u);
    EXPECT_GT(int64_t(1) << 31, GraphicsLimits::kMaxImagePixels) << "a picture of 2^31 pixels is past the caps";
}

std::string OracleDir()
{
    // Fixed directory below the build tree; a rerun writes over the files of the run before.
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "app-brightness-contrast";
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteRGBA(const std::string& path, const FilterPixels& pixels)
{
    std::ofstream out(path, std::ios::binary);
    // The header is two 32-bit numbers, width before height, in the machine's own byte order. The
    // script reads them as little-endian and shapes the rest as height x width x 4, so both sides
    // must change together.
    const int32_t sides[2] = { pixels.width, pixels.height };
    out.write(reinterpret_cast<const char*>(sides), sizeof sides);
    out.write(reinterpret_cast<const char*>(pixels.rgba.data()), std::streamsize(pixels.rgba.size()));
}

// Runs in three steps: gather input pictures, write each one with its 25 filtered versions to
// files, then let a script compute the same results on its own and compare. The text files
// cases.txt and pictures.txt carry the paths between the processes.
TEST(OfficeBrightnessContrast, MatchesNumpyOnARampAndCorpusPictures)
{
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    const std::string dir = OracleDir();
    std::vector<FilterPixels> inputs;
    // A ramp of every level in each channel, with alpha steps.
    FilterPixels ramp { 256, 4, {} };
    // Red rises and green falls with x; blue steps by 7, which is odd, so it also takes every
    // level once per row. Alpha is 255, 195 and 135 in the first three rows and runs from 0 to 255
    // in the last, which brings in a fully transparent pixel.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.rgba.insert(ramp.rgba.end(),
                { uint8_t(x), uint8_t(255 - x), uint8_t((x * 7) & 0xFF), uint8_t(y == 3 ? x : 255 - y * 60) });
    inputs.push_back(ramp);
    // Pictures of corpus documents, taken out by Python's zipfile.
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    // Without the variable the test goes on with the ramp alone.
    if (shared) {
        const std::string list = dir + "/pictures.txt";
        const std::string script = dir + "/pick.py";
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before it is run. It walks the documents in sorted order and takes at most three
        // pictures of between 1000 and 400000 bytes, which keeps the choice stable for a given
        // corpus.
        std::ofstream(script) << "import sys, zipfile, glob\n"
                                 "out = open(sys.argv[2], 'w')\n"
                                 "n = 0\n"
                                 "for f in sorted(glob.glob(sys.argv[1] + '/corpus/**/*.[dp][op][ct]x', "
                                 "recursive=True)):\n"
                                 "    try:\n"
                                 "        z = zipfile.ZipFile(f)\n"
                                 "    except Exception:\n"
                                 "        continue\n"
                                 "    for name in z.namelist():\n"
                                 "        if n < 3 and '/media/' in name and name.lower().endswith(('.png', "
                                 "'.jpg', '.jpeg')):\n"
                                 "            data = z.read(name)\n"
                                 "            if 1000 < len(data) < 400000:\n"
                                 "                p = sys.argv[3] + '/picture%d' % n\n"
                                 "                open(p, 'wb').write(data)\n"
                                 "                out.write(p + '\\n')\n"
                                 "                n += 1\n";
        if (std::system(("/usr/bin/python3 " + script + " '" + shared + "' " + list + " " + dir).c_str()) == 0) {
            std::ifstream in(list);
            for (std::string path; std::getline(in, path);) {
                std::ifstream file(path, std::ios::binary);
                // The extra parentheses around the first iterator keep this from being read as the
                // declaration of a function.
                const std::vector<uint8_t> bytes(
                    (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
                // A picture that cannot be decoded is left out and does not fail the test.
                RefPtr<GraphicsImage> image = ImageDecoder::DecodeImage(bytes);
                if (image)
                    inputs.push_back(ImageFilter::PixelsOf(*image));
            }
        }
    }
    ASSERT_FALSE(inputs.empty());
    // Registered as the picture adjustments register it before their first use.
    RegisterPictureFilters();
    const double values[] = { -1, -0.5, 0, 0.5, 1 };
    std::ofstream cases(dir + "/cases.txt");
    for (size_t i = 0; i < inputs.size(); ++i) {
        ASSERT_TRUE(inputs[i].Valid());
        const std::string in = dir + "/in" + std::to_string(i) + ".rgba";
        WriteRGBA(in, inputs[i]);
        for (double c : values) {
            for (double b : values) {
                RefPtr<ImageFilter> filter = ImageFilterRegistry::Create(kOfficeBrightnessContrastFilterName);
                ASSERT_TRUE(filter);
                filter->SetValue("inputContrast", c);
                filter->SetValue("inputBrightness", b);
                // A fresh copy for each setting, because Apply changes it in place and the script
                // starts from the unfiltered input every time.
                FilterPixels out = inputs[i];
                ASSERT_TRUE(filter->Apply(out));
                // Maps -1, -0.5, 0, 0.5 and 1 to the digits 0 to 4, so contrast -0.5 with
                // brightness 1 on the first input gives out0_1_4.rgba.
                const std::string name = dir + "/out" + std::to_string(i) + "_" + std::to_string(int(c * 2 + 2)) + "_"
                    + std::to_string(int(b * 2 + 2)) + ".rgba";
                WriteRGBA(name, out);
                // The script splits this line at blanks into exactly four fields, so the paths
                // must hold none.
                cases << in << ' ' << name << ' ' << c << ' ' << b << '\n';
            }
        }
    }
    // Still in scope while the script reads it, so without this close the last buffered lines
    // could be missing.
    cases.close();
    const std::string check = dir + "/check.py";
    // Worked example: contrast 0.5 and brightness 0 give k = 1.9845 and o x 255 = -125.03, so
    // level 127 stays 127 and level 200 comes to 271.9, clipped to 255. Colours may be one level
    // off for rounding and are not compared where alpha is 0; alpha must match exactly.
    std::ofstream(check) << "import sys, numpy as np\n"
                            "def load(p):\n"
                            "    raw = open(p, 'rb').read()\n"
                            "    w, h = np.frombuffer(raw[:8], '<i4')\n"
                            "    return np.frombuffer(raw[8:], np.uint8).reshape(h, w, 4).astype(np.float64)\n"
                            "bad = 0\n"
                            "n = 0\n"
                            "for line in open(sys.argv[1]):\n"
                            "    src, dst, c, b = line.split()\n"
                            "    c, b = float(c), float(b)\n"
                            "    k = 0.5 / (0.5 - 127 / 256 * c) if c > 0 else (0.5 + 127 / 256 * c) / 0.5\n"
                            "    o = (127 - 127 * k + 255 * b * (k + 1) / 2) / 255\n"
                            "    p, q = load(src), load(dst)\n"
                            "    want = np.clip(k * p[..., :3] / 255 + o, 0, 1) * 255\n"
                            "    seen = p[..., 3] > 0\n"
                            "    err = np.abs(want - q[..., :3])[seen]\n"
                            "    n += 1\n"
                            "    if err.size and err.max() > 1.0 + 1e-9:\n"
                            "        bad += 1\n"
                            "        print('off', dst, err.max())\n"
                            "    if not np.array_equal(p[..., 3], q[..., 3]):\n"
                            "        bad += 1\n"
                            "        print('alpha', dst)\n"
                            "print('cases', n, 'bad', bad)\n";
    FILE* pipe = ::popen(("/usr/bin/python3 " + check + " " + dir + "/cases.txt").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string printed;
    char buffer[512];
    // Read to the end before pclose, so the script cannot block on a full pipe.
    while (std::fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    const int status = ::pclose(pipe);
    if (printed.find("No module named") != std::string::npos)
        GTEST_SKIP() << "numpy is missing (Debian package python3-numpy)";
    ASSERT_EQ(status, 0) << printed;
    // Both numbers count: the ramp and three pictures must give "cases 100 bad 0", so a short case
    // file fails as well as a wrong pixel.
    EXPECT_NE(printed.find("cases " + std::to_string(inputs.size() * 25) + " bad 0"), std::string::npos) << printed;
    // The ramp is included, so 1 in the report means no corpus picture took part.
    RecordProperty("pictures", int(inputs.size()));
}

} // namespace
} // namespace kelmo
