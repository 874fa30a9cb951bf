// Rows into typed records, and the cache.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tables/CsvManager.h"

using namespace unpark;

namespace {

// Loads small CSV texts into typed records and checks values, keys, log lines and errors.
// LoadCsvData takes a description line, a header line and then rows, matches columns to the
// record's fields by name, and returns an error or nothing, so ASSERT_FALSE means the load worked.
// Records are keyed by the number in the first cell and keep their order. The last test puts a
// loaded table into a CsvManager and reads it back.
TEST(CsvData, FillsTypedColumnsAndLogsMissingOnes) {
  LogCapture log;
  CsvTable<TaskData> t;
  ASSERT_FALSE(CsvBase::LoadCsvData<TaskData>("d\nid,target,coin\n5,3,\n7,,2\n", "task.csv", t));
  ASSERT_EQ(t.size(), 2u);
  const TaskData& a = *t.at(0).second;
  // An entry is a pair of key and record, and at() counts positions in the table, not ids.
  EXPECT_EQ(a.id, 5);
  EXPECT_EQ(a.target, 3);
  EXPECT_EQ(a.coin, 0);  // empty cell keeps the default
  EXPECT_EQ(t.at(1).second->coin, 2);
  // ticket and title are missing from the header: once per record each.
  EXPECT_EQ(log.infos, (std::vector<std::string>{"ticket is null", "title is null", "ticket is null",
                                                 "title is null"}));
}

// The key comes from the first cell, whatever its column is called. Row "3,10" is found under 3,
// while its id field stays 0 because the header has no id column.
TEST(CsvData, WithoutIdColumnRecordsAreStillKeyedByTheFirstCell) {
  LogCapture log;
  CsvTable<TBossLv> t;
  ASSERT_FALSE(CsvBase::LoadCsvData<TBossLv>("d\nlevel,coin\n3,10\n4,20\n", "boss.csv", t));
  ASSERT_NE(t.Find(3), nullptr);
  EXPECT_EQ((*t.Find(3))->id, 0);
  EXPECT_EQ((*t.Find(4))->coin, 20);
  EXPECT_EQ(log.infos, (std::vector<std::string>{"id is null", "id is null"}));
}

TEST(CsvData, FloatsUseAPointAndKeysThatMeanTheSameIdMerge) {
  CsvTable<TSkin> t;
  ASSERT_FALSE(CsvBase::LoadCsvData<TSkin>("d\nid,mode,count,quality\n1001,1,12.5,2\n3,1,1,1\n03,2,2,2\n", "s", t));
  EXPECT_FLOAT_EQ((*t.Find(1001))->count, 12.5f);
  // Keys "3" and "03" differ as text but are both the number 3. The later row replaces the earlier
  // one in its place, so two records remain and the second has mode 2.
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t.at(1).first, 3);
  EXPECT_EQ(t.at(1).second->mode, 2);
}

TEST(CsvData, BadCellsNameFileLineColumnAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"d\nid,mode,count,quality\n1,1,x,1\n", "skin.csv:3:3: column \"count\": expected a decimal number, got \"x\""},
      {"d\nid,mode,count,quality\n\n1,1.5,1,1\n", "skin.csv:4:2: column \"mode\": expected a 32-bit integer, got \"1.5\""},
      {"d\nid,mode,count,quality\n1,99999999999,1,1\n",
       "skin.csv:3:2: column \"mode\": expected a 32-bit integer, got \"99999999999\""},
      {"d\nmode,id\n1,abc\n", "skin.csv:3:2: column \"id\": expected a 32-bit integer, got \"abc\""},
      {"d\nkey,mode\nabc,1\n", "skin.csv:3:1: row key \"abc\": expected a 32-bit integer"},
  };
  for (const Case& c : cases) {
    CsvTable<TSkin> t;
    auto err = CsvBase::LoadCsvData<TSkin>(c.text, "skin.csv", t);
    ASSERT_TRUE(err) << c.text;
    EXPECT_EQ(err->ToString(), c.error);
  }
}

TEST(CsvData, CacheAnswersEmptyForUnloadedTablesAndCloneCopies) {
  CsvManager m;
  // A table that was never stored gives a valid pointer to an empty table, so callers can loop
  // over it without a null check.
  EXPECT_TRUE(m.GetCsvFileDatas<TSlot>()->empty());
  EXPECT_EQ(m.GetCsvLineData<TSlot>(1), nullptr);
  CsvTable<TSlot> t;
  ASSERT_FALSE(CsvBase::LoadCsvData<TSlot>("d\nid,rate,gold\n1,5,6\n", "slot", t));
  m.Store(std::move(t));
  std::shared_ptr<const TSlot> out;
  ASSERT_TRUE(m.GetCsvLineData<TSlot>(1, out));
  EXPECT_EQ(out->gold, 6);
  EXPECT_FALSE(m.GetCsvLineData<TSlot>(2, out));
  // A failed lookup clears the output, which still held record 1 from the call before.
  EXPECT_EQ(out, nullptr);
  auto copy = std::static_pointer_cast<TSlot>(m.GetCsvLineData<TSlot>(1)->Clone());
  // Changing the clone must leave the shared record in the cache as it was.
  copy->gold = 99;
  EXPECT_EQ(m.GetCsvLineData<TSlot>(1)->gold, 6);
}

}  // namespace
