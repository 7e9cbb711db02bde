{ printf "0x%016X\n", $1 }
