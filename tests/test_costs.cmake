# Read by ctest after the discovered tests: what the longest tests cost, in seconds of one run in
# the test build, so that they start first and none of them starts last and keeps the run going
# alone. A test named here by its gtest name costs that in each of its parameter cases; every
# other test costs what ctest has measured of it before, or nothing on a first run.
set(orvane_costs
  "Stores/HeldStoreDifferential.EveryEntryIsTheColdOneAfterEveryStep/thousands_of_files" 30
  "JsonArrayReader.GivesTheWholeParsesVerdictOnEverySuiteCase" 23
  "ServeFaults.AWidgetSlowToDrawHoldsUpNoOther" 22
  "ServeFaults.ABurstOfChangesDuringASlowDrawingMakesTwoVersionsNotOneEach" 20
  "HostileStore.EveryCommandAnswersEveryWidgetWithExactlyTheValidRecords" 19
  "LiveMatchesCold.EntryReloadDateTreeAndPictureOfEveryPlacement" 15
  "ServeFaults.AThumbnailFolderThatLinksElsewhereIsReadThroughTheLinkAndNeverWritten" 14
  "HostileStore.BrokenPreferencesHoldNoRecordsAndNeverStopTheHost" 14
  "LiveTaps.AnswerWhatTheTapCommandPrints" 14
  "HostileConnections.AHundredClientsSendingAByteASecondAreClosedAndOthersServed" 13
  "ServeFaults.TheWatchLimitReachedWhenAFolderAppearsAndScanningTakesOver" 12
  "ServeFaults.TheContainerDeletedAndMadeAgain" 10
  "Stores/HeldStoreDifferential.EveryEntryIsTheColdOneAfterEveryStep/a_few_files" 10
  "HostileStore.DrawingAndTappingAnswerEveryWidget" 9
  "LayoutKills.TheFileIsTheOldOrTheNewLayoutAndServeStartsOnIt" 9
  "ServeFaults.TwentyThousandFilesWithinASecond" 8
  "ServeFaults.TheSuiteReplacedByRenameThenWrittenInPlace" 7
  "ServeFaults/FolderReplaced.IsReadAndWatchedFromThenOn" 7
  "HostileStore.AHostileDesignOrSnapshotFileIsNeverTaken" 7
  "CommandLine.GlobalOptionsMayStandAfterTheCommandAsWellAsBefore" 6
  "Stores/HeldStoreDifferential.EveryEntryIsTheColdOneAfterEveryStep/scanned" 5
  "CommandLine.VerboseTellsWhereTheStoreIsAndWhatIsSkippedAndWhy" 4
  "ServeFaults.AnOpenerThatNeverExitsLeavesTapsAnswering" 4
  "ViewCommand.EveryWidgetAndFamilyIsWrappedInTheContainerBackground" 4
  "Connections.TheDeadlineRunsAgainFromEachAnswer" 4
  "LiveSchedule.AReloadDateAtTheRequestIsAskedForAtMostOnceASecond" 4
  "DrawingCommands.AnOutputOfDashWritesThePictureToStandardOutput" 4
  "Routes.WidgetsAreTheLayoutsPlacementsWithTheTimelineCommandsEntries" 4)

get_cmake_property(orvane_variables VARIABLES)
list(FILTER orvane_variables INCLUDE REGEX "_tests_TESTS$")
foreach(orvane_list IN LISTS orvane_variables)
  foreach(orvane_test IN LISTS ${orvane_list})
    # A parameter case is named NAME/CASE  # GetParam() = ...; its test NAME.
    string(REGEX REPLACE "  # GetParam\\(\\) = .*$" "" orvane_name "${orvane_test}")
    list(FIND orvane_costs "${orvane_name}" orvane_at)
    if(orvane_at EQUAL -1)
      string(REGEX REPLACE "/[^/]*$" "" orvane_name "${orvane_name}")
      list(FIND orvane_costs "${orvane_name}" orvane_at)
    endif()
    if(NOT orvane_at EQUAL -1)
      math(EXPR orvane_at "${orvane_at} + 1")
      list(GET orvane_costs ${orvane_at} orvane_cost)
      set_tests_properties("${orvane_test}" PROPERTIES COST ${orvane_cost})
    endif()
  endforeach()
endforeach()
