// The fuzz script's memory plan: every job's limit times the jobs running at
// once stays within the machine's available memory less 1 GB; the limit is
// 2 GB where everything fits at that size, lowered to what fits but never
// below 1 GB, and the jobs that still do not fit wait for a turn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include <sys/wait.h>

#include "shell_test_util.h"

namespace {

const std::string kScript = VELKARIS_SOURCE_DIR "/scripts/fuzz.sh";

struct Plan {
    int targets = 0, jobs = 0, workers = 0, at_once = 0, limit_mb = 0;
};

// The plan the script prints for a machine whose /proc/meminfo reads as
// `meminfo`, with the given environment and arguments.
Plan plan_for(const std::string& meminfo, const std::string& env, const std::string& args) {
    shell_test::write_file("meminfo", meminfo);
    const std::string cmd = "FUZZ_PLAN_ONLY=1 FUZZ_MEMINFO=\"$PWD/meminfo\" " + env + " bash '" + kScript + "' " + args +
                            " > plan.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << shell_test::read_file("plan.txt");
    const std::string out = shell_test::read_file("plan.txt");
    static const std::regex form(
        R"(fuzz: (\d+) targets x (\d+) jobs, (\d+) at a time per target, (\d+) targets at once, each job at most (\d+) MB\n)");
    std::smatch m;
    Plan p;
    if (!std::regex_match(out, m, form)) {
        ADD_FAILURE() << "no plan in: " << out;
        return p;
    }
    p = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
    return p;
}

std::string available(long mb) {
    return "MemTotal:       99999999 kB\nMemFree:  1000 kB\nMemAvailable:   " + std::to_string(mb * 1024) + " kB\n";
}

TEST(FuzzPlan, JobsAtOnceFitTheAvailableMemory) {
    shell_test::TempFolder folder;
    const struct Case {
        const char* what;
        std::string meminfo, env, args;
        Plan want;
    } cases[] = {
        // 23,552 MB for 18 jobs: all at once, 1308 MB each.
        {"24 GB free", available(24576), "", "", {9, 2, 2, 9, 1308}},
        // Room for 2 GB each and more: all at once at 2 GB.
        {"48 GB free", available(49152), "", "", {9, 2, 2, 9, 2048}},
        // 7,168 MB: 1 GB each is the least, so 7 jobs fit: 3 targets of 2 jobs at once.
        {"8 GB free", available(8192), "", "", {9, 2, 2, 3, 1024}},
        // Nothing to spare: one job at a time.
        {"1 GB free", available(1024), "", "", {9, 2, 1, 1, 1024}},
        // Without MemAvailable, half of MemTotal: 8 GB.
        {"MemTotal only", "MemTotal:       16777216 kB\n", "", "", {9, 2, 2, 3, 1024}},
        // A fixed limit: 23,552 MB hold 5 jobs of 4 GB.
        {"fixed limit", available(24576), "FUZZ_RSS_MB=4096", "", {9, 2, 2, 2, 4096}},
        {"one target, one job", available(24576), "FUZZ_JOBS=1", "picture", {1, 1, 1, 1, 2048}},
    };
    for (const Case& c : cases) {
        const Plan p = plan_for(c.meminfo, c.env, c.args);
        EXPECT_EQ(p.targets, c.want.targets) << c.what;
        EXPECT_EQ(p.jobs, c.want.jobs) << c.what;
        EXPECT_EQ(p.workers, c.want.workers) << c.what;
        EXPECT_EQ(p.at_once, c.want.at_once) << c.what;
        EXPECT_EQ(p.limit_mb, c.want.limit_mb) << c.what;
    }
}

// A setting the plan cannot share memory out by (0, which libFuzzer reads
// as "no limit", or what is not a whole number) stops the script at once,
// naming the setting, before anything is built or run.
TEST(FuzzPlan, RefusesSettingsItCannotShareOut) {
    shell_test::TempFolder folder;
    shell_test::write_file("meminfo", available(24576));
    for (const char* env : {"FUZZ_JOBS=0", "FUZZ_RSS_MB=0", "FUZZ_MIN_MB=0", "FUZZ_SECONDS=0", "FUZZ_BUILD_JOBS=0",
                            "FUZZ_JOBS=two", "FUZZ_RSS_MB=-5", "FUZZ_RSS_MB=010"}) {
        const std::string cmd = std::string("FUZZ_PLAN_ONLY=1 FUZZ_MEMINFO=\"$PWD/meminfo\" ") + env + " bash '" +
                                kScript + "' > said.txt 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << env;
        EXPECT_EQ(WEXITSTATUS(status), 2) << env;
        const std::string said = shell_test::read_file("said.txt");
        EXPECT_EQ(said.rfind(std::string("fuzz: ") + env + ": give a whole number of 1 or more", 0), 0u) << said;
    }
    // Empty is the default, as if unset.
    EXPECT_EQ(plan_for(available(24576), "FUZZ_JOBS= FUZZ_RSS_MB=", "").limit_mb, 1308);
}

}  // namespace
