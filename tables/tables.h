#pragma once

// The fast digest and predict path of kelvo-cli: the window's "make peptide" and "draw chart"
// redone for whole proteomes, every result bit for bit the window's. Each piece, the window
// routine it reproduces, and the test that pins it to that routine:
//
// - PeptideCutter::Write block by block (WriteDigestRecord, digestrecord.h): the list
//   MakePeptides writes into the peptide box, with LF line ends.
//   tests/digestion_test.cpp PeptideCutter.*, tests/kelvocli_test.cpp KelvoCliDigest.*
// - MarkedLineCutter::Cut (markedlinecut.h): the same list as PeptideLines, the first letter of
//   each line after the first marked with kSiteMark.
//   tests/peptidelines_test.cpp PeptideLines.CutAndSumAsTheChartReadsTheCutList and
//   MarkedLineCutter.HoldsEveryLineOfATextOfManyBlocks
// - WalkLines (peptidelines.h): the lines ScanLines visits in the peptide box, as DrawChart
//   walks it, for lists read as typed (predict --peptides).
//   tests/peptidelines_test.cpp PeptideLines.WalkedAsTheChartWalksThePeptideBox,
//   tests/kelvocli_test.cpp KelvoCliPredict.ReadsAPeptideListAsTheChartReadsThePeptideBox
// - VisitedLineCount (peptidelines.h): how many lines of a cut list that walk visits.
//   tests/peptidelines_test.cpp PeptideLines.RandomTextsAndTablesGiveTheSameLinesAndTotals
// - LineTotals::Sum (peptidelines.h): SumTotals of each line, four lines at a time.
//   tests/peptidelines_test.cpp PeptideLines.*
// - PeakHeight (peakplace.h) beside the chart's own PeakX: the line DrawPeak draws.
//   tests/predicttable_test.cpp PredictTable.RowsAreThePeaksTheChartDraws
// - ShortestFloatCache and WriteShortest (shortestfloat.h): std::to_chars of a float; kept for
//   the rows of bench/tables_bench.cpp named beside them. tests/shortestfloat_test.cpp
// - PredictTable (predicttable.h): one row for each peak RedrawChart draws, in its order.
//   tests/predicttable_test.cpp, tests/kelvocli_test.cpp KelvoCliPredict.*
//
// Beside them, for the cleavage options of kelvo-cli, which the window does not have:
//
// - CleavageRule (cleavage.h): with CleavageSide::Before and no residue held back, its Write is
//   PeptideCutter::Write and its Split is MarkedLineCutter::Cut.
//   tests/cleavage_test.cpp CleavageRule.BeforeEverySiteIsTheCutOfMakePeptide
// - LineMasses (peptidemasses.h): PeptideMass of each line.
//   tests/peptidemasses_test.cpp
//
// OutputStream (outputstream.h) gathers the output and writes it in large blocks.
#include "model/cleavage.h"
#include "tables/digestrecord.h"
#include "tables/markedlinecut.h"
#include "tables/numbertexts.h"
#include "tables/outputstream.h"
#include "tables/peakplace.h"
#include "model/peptidelines.h"
#include "model/peptidemasses.h"
#include "tables/predicttable.h"
#include "tables/shortestfloat.h"
