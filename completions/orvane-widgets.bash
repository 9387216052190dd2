# bash completion for orvane-widgets                                  -*- shell-script -*-
# Commands, options, widget kinds, the families of the kind typed, entry kinds and formats;
# files and folders where an option takes one.

# The families a widget kind supports; all three for a kind not typed yet.
_orvane_widgets_families() {
    case $1 in
        AgentStatusWidget | PipelineTriggerWidget | ToDoFocusWidget)
            echo systemSmall systemMedium ;;
        FeedHighlightsWidget | NewsDigestWidget) echo systemMedium systemLarge ;;
        *) echo systemSmall systemMedium systemLarge ;;
    esac
}

_orvane_widgets() {
    local cur prev words cword split
    _init_completion -s || return

    local commands="list placeholder snapshot timeline view render tap gallery serve desktop check"
    local kinds="AgentStatusWidget FeedHighlightsWidget NewsDigestWidget PipelineTriggerWidget
        ToDoFocusWidget CustomizableWidget"
    local globals="--app-group --store --standard-defaults --now --verbose -h --help"
    local -a valued=(--app-group --store --standard-defaults --now --family --entry --format
        --scale -o --output --at --out --port --layout --open-with --png-dir --clock-rate)

    # The command and the widget kind typed so far, passing over the values of options.
    local i command="" kind=""
    for ((i = 1; i < cword; i++)); do
        if [[ " ${valued[*]} " == *" ${words[i]} "* ]]; then
            ((i++))
        elif [[ ${words[i]} != -* ]]; then
            if [[ -z $command ]]; then
                command=${words[i]}
            elif [[ -z $kind ]]; then
                kind=${words[i]}
            fi
        fi
    done

    case $prev in
        --store | --out | --png-dir)
            _filedir -d
            return ;;
        --standard-defaults | --layout | -o | --output)
            _filedir
            return ;;
        --open-with)
            COMPREPLY=($(compgen -c -- "$cur"))
            return ;;
        --family)
            COMPREPLY=($(compgen -W "$(_orvane_widgets_families "$kind")" -- "$cur"))
            return ;;
        --entry)
            COMPREPLY=($(compgen -W "placeholder snapshot timeline" -- "$cur"))
            return ;;
        --format)
            COMPREPLY=($(compgen -W "png svg pdf" -- "$cur"))
            return ;;
        --app-group | --now | --scale | --at | --port | --clock-rate)
            return ;;
    esac
    $split && return

    local options
    case $command in
        "")
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "$globals --version" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "$commands" -- "$cur"))
            fi
            return ;;
        list) options="" ;;
        placeholder | timeline) options="--family" ;;
        snapshot) options="--family --preview" ;;
        view) options="--family --entry" ;;
        render) options="--family --entry --format --scale -o --output" ;;
        tap) options="--family --entry --at" ;;
        gallery) options="--entry --out --scale" ;;
        serve | desktop) options="--port --layout --open-with --png-dir --clock-rate" ;;
        check) options="--json" ;;
        *) return ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options $globals" -- "$cur"))
    elif [[ -z $kind && $command == @(placeholder|snapshot|timeline|view|render|tap) ]]; then
        COMPREPLY=($(compgen -W "$kinds" -- "$cur"))
    fi
} &&
    complete -F _orvane_widgets orvane-widgets

# ex: filetype=sh
