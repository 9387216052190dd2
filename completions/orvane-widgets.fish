# fish completion for orvane-widgets: commands, options, widget kinds, the families of the kind
# typed, entry kinds and formats; files and folders where an option takes one.

# The words typed before the cursor that are neither options nor their values: the command,
# then the widget kind.
function __orvane_widgets_words
    set -l valued --app-group --store --standard-defaults --now --family --entry --format \
        --scale -o --output --at --out --port --layout --open-with --png-dir --clock-rate
    set -l tokens (commandline -opc)
    set -e tokens[1]
    while set -q tokens[1]
        if contains -- $tokens[1] $valued
            set -e tokens[1]
        else if not string match -q -- '-*' $tokens[1]
            echo $tokens[1]
        end
        set -e tokens[1]
    end
end

# Whether the command typed is one of those named (no name: whether no command is typed yet).
function __orvane_widgets_command
    set -l words (__orvane_widgets_words)
    if not set -q argv[1]
        not set -q words[1]
    else
        set -q words[1]; and contains -- $words[1] $argv
    end
end

function __orvane_widgets_wants_kind
    set -l words (__orvane_widgets_words)
    test (count $words) -eq 1
    and contains -- $words[1] placeholder snapshot timeline view render tap
end

function __orvane_widgets_families
    set -l words (__orvane_widgets_words)
    switch "$words[2]"
        case AgentStatusWidget PipelineTriggerWidget ToDoFocusWidget
            printf '%s\n' systemSmall systemMedium
        case FeedHighlightsWidget NewsDigestWidget
            printf '%s\n' systemMedium systemLarge
        case '*'
            printf '%s\n' systemSmall systemMedium systemLarge
    end
end

set -l c complete -c orvane-widgets
# Nothing but what is offered below: files only where an option takes one.
$c -f

# Global options, before or after the command.
$c -l app-group -x -d 'App-group identifier'
$c -l store -x -a '(__fish_complete_directories (commandline -ct))' -d 'Folder of the group containers'
$c -l standard-defaults -r -F -d 'Standard preferences file'
$c -l now -x -d 'Fix the clock (RFC 3339)'
$c -l verbose -d 'Tell where the store is and what is skipped'
$c -s h -l help -d 'Print help and exit'
$c -n __orvane_widgets_command -l version -d 'Print the version and exit'

# Commands.
$c -n __orvane_widgets_command -a list -d 'The six widget definitions'
$c -n __orvane_widgets_command -a placeholder -d "A widget's placeholder entry"
$c -n __orvane_widgets_command -a snapshot -d "A widget's snapshot entry"
$c -n __orvane_widgets_command -a timeline -d "A widget's timeline and reload policy"
$c -n __orvane_widgets_command -a view -d "The view tree of a widget's entry"
$c -n __orvane_widgets_command -a render -d 'Draw a widget to PNG, SVG or PDF'
$c -n __orvane_widgets_command -a tap -d 'The URL a tap at a point opens'
$c -n __orvane_widgets_command -a gallery -d 'Draw every widget into a folder'
$c -n __orvane_widgets_command -a serve -d 'Keep the widgets live on a local web page'
$c -n __orvane_widgets_command -a desktop -d 'Put the widgets on the desktop, and serve their page'
$c -n __orvane_widgets_command -a check -d 'Tell what the widgets use of the store'

# The widget kind of the commands that take one.
$c -n __orvane_widgets_wants_kind -a AgentStatusWidget -d 'Agent Status'
$c -n __orvane_widgets_wants_kind -a FeedHighlightsWidget -d 'AI Feed'
$c -n __orvane_widgets_wants_kind -a NewsDigestWidget -d 'News Digest'
$c -n __orvane_widgets_wants_kind -a PipelineTriggerWidget -d Pipelines
$c -n __orvane_widgets_wants_kind -a ToDoFocusWidget -d 'ToDo Focus'
$c -n __orvane_widgets_wants_kind -a CustomizableWidget -d 'Custom Widget'

# Each command's own options.
$c -n '__orvane_widgets_command placeholder snapshot timeline view render tap' \
    -l family -x -a '(__orvane_widgets_families)' -d 'Widget family'
$c -n '__orvane_widgets_command snapshot' -l preview -d "Ask as the widget gallery's preview"
$c -n '__orvane_widgets_command view render tap gallery' \
    -l entry -x -a 'placeholder snapshot timeline' -d 'Which entry'
$c -n '__orvane_widgets_command render' -l format -x -a 'png svg pdf' -d 'Picture format'
$c -n '__orvane_widgets_command render gallery' -l scale -x -d 'Pixels per point'
$c -n '__orvane_widgets_command render' -s o -l output -r -F -d 'File to write (- for standard output)'
$c -n '__orvane_widgets_command tap' -l at -x -d 'The point tapped, X,Y'
$c -n '__orvane_widgets_command gallery' \
    -l out -x -a '(__fish_complete_directories (commandline -ct))' -d 'Folder to write to'
$c -n '__orvane_widgets_command serve desktop' -l port -x -d 'TCP port on 127.0.0.1'
$c -n '__orvane_widgets_command serve desktop' -l layout -r -F -d 'The placements file'
$c -n '__orvane_widgets_command serve desktop' \
    -l open-with -x -a '(__fish_complete_command)' -d 'Program that opens the links of taps'
$c -n '__orvane_widgets_command serve desktop' \
    -l png-dir -x -a '(__fish_complete_directories (commandline -ct))' -d 'Also keep pictures there'
$c -n '__orvane_widgets_command serve desktop' -l clock-rate -x -d 'Clock speed, with --now'
$c -n '__orvane_widgets_command check' -l json -d 'The report as JSON'
