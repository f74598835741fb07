// The year-end's sums recomputed outside the engine: python3-dbfread reads
// both years' journal and chart files (deleted records skipped) and checks
// that every document balances, that the closed year leaves no balance on
// parties and accounts of chart types 1 to 4, and that the opening reverses
// the closing account by account; and the book checker as a command given
// the two year folders.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/books/yearend/yearend_fixture.h"
#include "tests/support/run_program.h"

namespace kob::yearend::test {
namespace {

constexpr const char* kScript = R"(import sys, dbfread
from collections import defaultdict
def rows(folder):
    return [r for r in dbfread.DBF(folder + '/mov001.dbf', encoding='latin-1')]
def types(folder):
    return {r['CODICE'].strip(): r['TIPO'] for r in dbfread.DBF(folder + '/pdc001.dbf', encoding='latin-1')}
def cents(v):
    return int(round((v or 0) * 100))
prev, now = sys.argv[1], sys.argv[2]
bad, counted = [], 0
for folder in (prev, now):
    docs = defaultdict(int)
    for r in rows(folder):
        if r['RIGA'] in 'BLHP':
            continue
        counted += 1
        docs[(r['DATA'], r['CAUS'], r['NDOC'])] += cents(r['DARE']) - cents(r['AVERE'])
    bad += ['%s %s: %d' % (folder, d, s) for d, s in docs.items() if s]
t = types(prev)
left, bc, ba = defaultdict(int), defaultdict(int), defaultdict(int)
def sheet(r, chart):
    return r['CONTIP'] in 'CF' or chart.get(r['CODICE'].strip()) in ('1', '2')
for r in rows(prev):
    if r['RIGA'] in 'BLHP':
        continue
    key = r['CONTIP'] + r['CODICE'].strip()
    left[key] += cents(r['DARE']) - cents(r['AVERE'])
    if r['CAUS'] == 'BC' and sheet(r, t):
        bc[key] += cents(r['DARE']) - cents(r['AVERE'])
for k, s in left.items():
    if s and (k[0] in 'CF' or t.get(k[1:]) in ('1', '2', '3', '4')):
        bad.append('left %s %d' % (k, s))
tn = types(now)
for r in rows(now):
    if r['RIGA'] in 'BLHP' or r['CAUS'] != 'BA' or not sheet(r, tn):
        continue
    ba[r['CONTIP'] + r['CODICE'].strip()] += cents(r['DARE']) - cents(r['AVERE'])
for k in set(bc) | set(ba):
    if ba.get(k, 0) != -bc.get(k, 0):
        bad.append('opening %s %d closing %d' % (k, ba.get(k, 0), bc.get(k, 0)))
print('\n'.join(bad))
print('counted %d' % counted)
)";

// The output and exit status of a program started from an argument vector.
int run(const std::vector<std::string>& argv, std::string& out) {
  int status = -1;
  out += kob::testing::runProgram(argv, status);
  return status;
}

class IndependentTest : public YearEndTest {
 protected:
  void openYear(bool items) {
    closedYear();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    setCode("A", "900", items ? "   0SS" : "   0SN");
    areas().closeAll();
    common::Outcome out = Opening(rt, answer(true)).run();
    ASSERT_TRUE(out.ok()) << out.message;
  }
  void expectDbfreadAgrees() {
    const std::string script = dir + "/yearend_sums.py";
    std::ofstream(script) << kScript;
    std::string out;
    ASSERT_EQ(run({"/usr/bin/python3", script, folder(2025), folder(2026)}, out), 0) << out;
    EXPECT_EQ(out.substr(0, 1), "\n") << out;  // no line before the count
    EXPECT_NE(out.find("counted "), std::string::npos) << out;
  }
};

TEST_F(IndependentTest, DbfreadAgreesByBalance) {
  openYear(false);
  expectDbfreadAgrees();
}

TEST_F(IndependentTest, DbfreadAgreesWithOpenItems) {
  openYear(true);
  expectDbfreadAgrees();
}

TEST_F(IndependentTest, BookCheckerComparesTheTwoYears) {
  openYear(false);
  std::string out;
  EXPECT_EQ(run({KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck", folder(2025), folder(2026)}, out), 0) << out;
  EXPECT_NE(out.find("riprende la chiusura dell'anno 2025"), std::string::npos) << out;
  openAll();
  row(at(1, 1), "BA", "P", "000007", "A", "G", "910101", 0, 1);
  row(at(1, 1), "BA", "P", "000007", "R", "G", "160201", 1, 0);
  areas().closeAll();
  out.clear();
  EXPECT_EQ(run({KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck", folder(2025), folder(2026)}, out), 1) << out;
  EXPECT_NE(out.find("Apertura: il conto G160201"), std::string::npos) << out;
}

}  // namespace
}  // namespace kob::yearend::test
