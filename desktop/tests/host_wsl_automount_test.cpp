// WSL distribution names and the automount root of a wsl.conf.
#include <gtest/gtest.h>

#include "host/wsl_automount.h"

namespace ombly::desktop {
namespace {

TEST(WslAutomount, RefusesUnsafeDistributionNames) {
    for (const char* name : {"", "..", "a/b", "a\\b", "c:", "a\tb", "a..b", "x\u0085y"}) {
        EXPECT_FALSE(is_valid_wsl_distribution_name(name)) << name;
        EXPECT_EQ(wsl_automount_root(name), std::nullopt) << name;
    }
    EXPECT_TRUE(is_valid_wsl_distribution_name("Ubuntu-22.04"));
    EXPECT_EQ(wsl_automount_root("Ubuntu"), "/mnt");
}

TEST(WslAutomount, ReadsTheRootOfTheAutomountSection) {
    struct Case {
        const char* conf;
        const char* root;
    };
    const Case cases[] = {
        {"", "/mnt"},
        {"[automount]\nroot = /windir/\n", "/windir"},
        {"[automount]\r\nroot = \"/q/\"\r\n", "/q"},
        {"[automount]\nroot=/\n", ""},
        {"[automount]\nroot = \"''\"\n", "/mnt"},
        {"[automount]\nroot = \"\"\nroot = /later\n", "/later"},
        {"root = /before\n[network]\nroot = /other\n", "/mnt"},
        {"[[ AutoMount ]]]\nROOT = /deep\n", "/deep"},
        {"[automount\nroot=/open\n", "/open"},
        {"\xEF\xBB\xBF[automount]\nroot = /bom\n", "/mnt"},
        {"# comment\n; other\n[automount]\nenabled = true\nno equals\nroot = /x\nroot = /y\n", "/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(automount_root_from_wsl_conf(c.conf), c.root) << c.conf;
}

}  // namespace
}  // namespace ombly::desktop
